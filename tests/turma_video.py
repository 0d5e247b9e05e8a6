#!/usr/bin/env python3
"""Writes the video a fake camera plays to the teacher's page: each picture filmed as a camera
would see a pupil's screen held up to it, a few frames each, as a grey YUV4MPEG2 file.

    turma_video.py OUT.y4m FRAMES PICTURE[:SCALE[:DEGREES[:NOISE]]] ...

A picture of the screen (640 x 350) is shown at 4:3 as a monitor shows it, then scaled by SCALE
(1: the camera's whole width), turned by DEGREES and given Gaussian noise of strength NOISE (0:
none), on a dim ground. Each picture lasts FRAMES frames of the 10 a second."""
import subprocess
import sys

W, H = 640, 480
CONVERT = "/usr/bin/convert"  # ImageMagick's own, not a stand-in earlier on PATH


def frame(picture, scale, degrees, noise):
    width = max(16, round(W * scale))
    command = [CONVERT, picture, "-filter", "point", "-resize", f"{W}x{H}!",
               "-filter", "triangle", "-resize", f"{width}x", "-background", "#303030", "-rotate", str(degrees),
               "-gravity", "center", "-extent", f"{W}x{H}"]
    if noise > 0:
        # The same noise every run, so that a test sees the same film each time.
        command += ["-seed", "1", "-attenuate", str(noise), "+noise", "Gaussian"]
    command += ["-colorspace", "Gray", "-depth", "8", "gray:-"]
    luma = subprocess.run(command, capture_output=True, check=True).stdout
    if len(luma) != W * H:
        sys.exit(f"turma_video: {picture} gave {len(luma)} bytes, not {W * H}")
    return luma


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    out, frames = argv[1], int(argv[2])
    chroma = bytes([128]) * (W // 2 * H // 2)
    with open(out, "wb") as video:
        video.write(f"YUV4MPEG2 W{W} H{H} F10:1 Ip A1:1 C420jpeg\n".encode())
        for shot in argv[3:]:
            picture, *rest = shot.split(":")
            scale, degrees, noise = (list(map(float, rest)) + [1.0, 0.0, 0.0][len(rest):])[:3]
            luma = frame(picture, scale, degrees, noise)
            for _ in range(frames):
                video.write(b"FRAME\n" + luma + chroma + chroma)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
