// The teacher's reading of a code: the tasks come back from the seed, with the pupil's answers,
// the verdicts and the mistakes those answers show; a text that is no code says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "desafios/exercise.hpp"
#include "desafios/result_code.hpp"
#include "turma/class_replay.hpp"
#include "turma/class_report.hpp"
#include "gfx/host/qr_encoder.hpp"

namespace vortana::turma {
namespace {

using namespace desafios;

SetDescription WithSeed(SetDescription set, std::uint64_t seed) {
  set.seed = seed;
  return set;
}

// A set of one task of each kind, seed 42, answered: build right, find swapped then right,
// member wrong at its one try, count with the ends counted then right, choose right.
struct Pupil {
  SetDescription set;
  std::vector<Task> tasks;
  CodedResult coded;
  Pupil() {
    set.n = 5;
    set.kinds = {ExerciseKind::Build, ExerciseKind::Find, ExerciseKind::Member, ExerciseKind::Count,
                 ExerciseKind::Choose};
    tasks = GenerateTasks(set, 42);
    coded.kinds = set.kinds;
    coded.number = 5;
    coded.seed = 42;
    coded.seconds = 200;
    coded.name = "Bia";
    for (const Task& t : tasks) {
      const Answer right = RightAnswer(t);
      CodedTask c{t.kind, Outcome::First, right, std::nullopt};
      if (t.kind == ExerciseKind::Find) {
        c.outcome = Outcome::AfterHint;
        c.firstAnswer = Answer{{t.target.B1, t.target.B2, t.target.A1, t.target.A2}, false, 0};
      } else if (t.kind == ExerciseKind::Member) {
        c.outcome = Outcome::Wrong;
        c.answer.member = !right.member;
      } else if (t.kind == ExerciseKind::Count) {
        c.outcome = Outcome::AfterHint;
        c.firstAnswer = Answer{{}, false, (t.target.A2 - t.target.A1 + 1) * (t.target.B2 - t.target.B1 + 1)};
      }
      coded.tasks.push_back(c);
    }
  }
};

TEST(ClassReport, ReadsTheTasksAgainWithTheVerdictsAndTheMistakes) {
  const Pupil p;
  const std::string code = EncodeResultCode(p.coded).value();
  const std::string json = ReadCodeJson(code);
  SCOPED_TRACE(json);
  for (const std::string& part : {
           std::string("{\"ok\": true, \"code\": \"") + code + "\", \"name\": \"Bia\", \"seed\": \"42\", \"n\": 5",
           // The set's kinds by the names the tasks' "kind" gives them: one vocabulary.
           std::string("\"kinds\": [\"build\", \"find\", \"member\", \"count\", \"choose\"]"),
           std::string("\"set\": \"") + SetText(WithSeed(p.set, 42)) + "\"",
           std::string("\"credit\": \"meio\", \"grade\": 60"),
           std::string("\"score\": {\"first\": 2, \"after_hint\": 2, \"wrong\": 1}"),
           std::string("\"target\": ") + "{\"A1\": " + std::to_string(p.tasks[0].target.A1),
       }) {
    EXPECT_NE(json.find(part), std::string::npos) << part;
  }
  // Each task's mistakes, in task order.
  std::vector<std::string> mistakes;
  for (std::size_t at = json.find("\"mistakes\": ["); at != std::string::npos;
       at = json.find("\"mistakes\": [", at + 1)) {
    mistakes.push_back(json.substr(at + 13, json.find(']', at) - at - 13));
  }
  ASSERT_EQ(mistakes.size(), 5U);
  std::map<ExerciseKind, std::string> of;
  for (std::size_t i = 0; i < 5; ++i) of[p.tasks[i].kind] = mistakes[i];
  // Each mistake in whole lines, for several pupils and for one, the page filling in the numbers.
  EXPECT_NE(of[ExerciseKind::Find].find("\"hint\": \"swapped\", "
                                        "\"said\": \"{alunos} alunos trocaram A com B na tarefa {tarefa}\", "
                                        "\"said_one\": \"{alunos} aluno trocou A com B na tarefa {tarefa}\""),
            std::string::npos);
  EXPECT_EQ(of[ExerciseKind::Build], "");
  // The one answer of member, and the reason it is wrong.
  const std::string& member = of[ExerciseKind::Member];
  EXPECT_TRUE(member.starts_with("{\"hint\": \"both_inside\"") || member.starts_with("{\"hint\": \"x_") ||
              member.starts_with("{\"hint\": \"y_") || member.starts_with("{\"hint\": \"neither_inside\""))
      << member;
  EXPECT_EQ(member.find("}, {"), std::string::npos) << member;
  EXPECT_NE(of[ExerciseKind::Count].find("\"hint\": \"ends_counted\""), std::string::npos);
  EXPECT_EQ(of[ExerciseKind::Choose], "");
  // Each task gives what its kind has: a region but for choose, a point for member alone, a
  // count for count and choose.
  std::vector<std::string> tasks;
  for (std::size_t at = json.find("{\"kind\": "); at != std::string::npos;) {
    const std::size_t next = json.find("{\"kind\": ", at + 1);
    tasks.push_back(json.substr(at, next - at));
    at = next;
  }
  ASSERT_EQ(tasks.size(), 5U);
  for (std::size_t i = 0; i < 5; ++i) {
    const ExerciseKind k = p.tasks[i].kind;
    const auto has = [&](const char* field) { return tasks[i].find(field) != std::string::npos; };
    EXPECT_EQ(has("\"target\": "), k != ExerciseKind::Choose) << tasks[i];
    EXPECT_EQ(has("\"point\": "), k == ExerciseKind::Member) << tasks[i];
    EXPECT_EQ(has("\"pairs\": "), k == ExerciseKind::Count || k == ExerciseKind::Choose) << tasks[i];
  }
}

TEST(ClassReport, SaysWhyATextIsNoCode) {
  const Pupil p;
  std::string code = EncodeResultCode(p.coded).value();
  CodedResult reordered = p.coded;  // kinds that the seed does not give in this order
  std::swap(reordered.tasks[0], reordered.tasks[1]);
  struct Case {
    std::string text;
    const char* fault;
  };
  const Case cases[] = {
      {"https://example.org", "foreign"},
      {"VT5" + code.substr(3), "newer"},
      {code.substr(0, code.size() - 1) + (code.back() == '0' ? "1" : "0"), "damaged"},
      {EncodeResultCode(reordered).value(), "damaged"},
  };
  for (const Case& c : cases) {
    const std::string json = ReadCodeJson(c.text);
    EXPECT_EQ(json.find(std::string("{\"ok\": false, \"fault\": \"") + c.fault + "\", \"message\": \""), 0U) << json;
  }
}

// The check value finds misreadings only: anyone can write a code with a right check value. The
// outcomes are judged again from the answers, so a code whose outcomes the answers do not give
// is refused, with the task and the reason.
TEST(ClassReport, JudgesEveryAnswerAgain) {
  const Pupil p;
  std::map<ExerciseKind, std::size_t> at;
  for (std::size_t i = 0; i < 5; ++i) at[p.tasks[i].kind] = i;
  struct Case {
    const char* what;
    ExerciseKind task;
    void (*change)(CodedTask&);
    const char* reason;
  };
  const Case cases[] = {
      {"a wrong answer given as right at once", ExerciseKind::Member,
       [](CodedTask& t) {
         t.outcome = Outcome::First;
         t.firstAnswer.reset();
       },
       "a resposta está errada, mas o código a dá como certa"},
      {"a wrong answer given as right after the hint", ExerciseKind::Member,
       [](CodedTask& t) { t.outcome = Outcome::AfterHint; }, "a resposta está errada, mas o código a dá como certa"},
      {"a right answer given as wrong", ExerciseKind::Choose,
       [](CodedTask& t) {
         t.outcome = Outcome::Wrong;
         t.firstAnswer = t.answer;
       },
       "a resposta está certa, mas o código a dá como errada"},
      {"a first answer that was right", ExerciseKind::Find, [](CodedTask& t) { t.firstAnswer = t.answer; },
       "a primeira resposta está certa, mas o código diz que houve uma segunda"},
      {"the answer of another task", ExerciseKind::Build,
       [](CodedTask& t) {
         t.answer.intervals = {0, 1, 0, 1};
       },
       "a resposta está errada, mas o código a dá como certa"},
  };
  for (const Case& c : cases) {
    CodedResult forged = p.coded;
    c.change(forged.tasks[at[c.task]]);
    const std::string json = ReadCodeJson(EncodeResultCode(forged).value());
    const std::string task = std::to_string(at[c.task] + 1);
    EXPECT_EQ(json, "{\"ok\": false, \"fault\": \"disagrees\", \"task\": " + task +
                        ", \"message\": \"Código alterado: na tarefa " + task + " " + c.reason + ".\"}")
        << c.what;
  }
}

// The screens the teacher's page shows for "Ver": one per answer and the results, the last the
// same as the headless program's at the end of the same keys.
TEST(ClassReplay, DrawsEachVerdictAndTheResultsAsTheProgramDoes) {
  const Pupil p;
  const std::string code = EncodeResultCode(p.coded).value();
  const std::optional<Replay> replay = ReplayOf(code, gfx::EncodeQr);
  ASSERT_TRUE(replay.has_value());
  std::vector<std::string> captions;
  for (const ReplayScreen& s : replay->screens) captions.push_back(s.caption);
  std::map<ExerciseKind, std::size_t> task;
  for (std::size_t i = 0; i < 5; ++i) task[p.tasks[i].kind] = i + 1;
  const std::string find = "Tarefa " + std::to_string(task[ExerciseKind::Find]);
  ASSERT_EQ(captions.size(), 8U);
  EXPECT_EQ(captions.back(), "Resultado");
  EXPECT_NE(std::find(captions.begin(), captions.end(), find + ", primeira resposta: errada, a dica"), captions.end());
  EXPECT_NE(std::find(captions.begin(), captions.end(), find + ", segunda resposta: certa"), captions.end());
  EXPECT_NE(std::find(captions.begin(), captions.end(),
                      "Tarefa " + std::to_string(task[ExerciseKind::Member]) + ": errada, a resposta certa"),
            captions.end());

  const std::filesystem::path dump = std::filesystem::temp_directory_path() / "vortana-replay-test.pgm";
  const std::string command = std::string(VORTANA_BINARY) + " --headless --seed 42 --desafios '" + replay->set +
                              "' --aluno '" + replay->name + "' --keys '" + replay->keys + "' --dump " + dump.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(dump, std::ios::binary);
  const std::string pgm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(dump);
  const std::vector<std::uint8_t>& last = replay->screens.back().screen;
  ASSERT_GE(pgm.size(), last.size());
  EXPECT_TRUE(std::equal(last.begin(), last.end(), pgm.end() - static_cast<std::ptrdiff_t>(last.size())));
}

TEST(ClassReplay, NoReplayOfATextThatIsNoCode) {
  // ReadCodeJson calls this same text foreign; here the refusal is an empty optional, with no
  // reason given.
  EXPECT_FALSE(ReplayOf("https://example.org", gfx::EncodeQr).has_value());
}

}  // namespace
}  // namespace vortana::turma
