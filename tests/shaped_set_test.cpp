// A set its teacher shaped, from the editor to the class: the program's answers to the editor,
// the result code that carries the set by its digest, and the teacher's page that resolves it
// among the sets it made, reads the class and replays a pupil.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "desafios/exercise.hpp"
#include "desafios/result_code.hpp"
#include "gfx/host/qr_encoder.hpp"
#include "turma/class_replay.hpp"
#include "turma/class_report.hpp"
#include "turma/set_editor.hpp"

namespace vortana::turma {
namespace {

using namespace desafios;

SetDescription Read(const std::string& text) { return std::get<SetDescription>(ParseSet(text)); }

// The set the teacher shaped, without hints and with the wrong tasks asked again.
const std::string kShaped = "n=4 tipos=conte faixa=0-10 tarefas=monte.2.7.3.9 dicas=nao repetir=sim";

// A pupil of `set` (with its seed): the tasks answered right but those in `wrong`, which come
// back once at the end and are then answered right.
CodedResult Played(const SetDescription& set, const std::vector<std::size_t>& wrong) {
  std::vector<Task> tasks = GenerateTasks(set, *set.seed);
  std::vector<TaskRecord> records;
  std::vector<std::optional<Answer>> firsts;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    const bool isWrong = std::find(wrong.begin(), wrong.end(), i) != wrong.end();
    Answer a = RightAnswer(tasks[i]);
    if (isWrong) {  // one more pair counted, or A one longer
      a.count += 1;
      a.intervals.A2 += 1;
    }
    records.push_back({tasks[i].kind, a, 1, isWrong ? Outcome::Wrong : Outcome::First, 1000});
    firsts.push_back(std::nullopt);
  }
  for (const Task& t : TasksAgain(set, tasks, records)) {
    records.push_back({t.kind, RightAnswer(t), 1, Outcome::First, 1000});
    firsts.push_back(std::nullopt);
  }
  SetResult result{set, *set.seed, records, 9000};
  return CodedResultOf(result, firsts, "Lia");
}

TEST(ShapedSet, TheCodeCarriesItsDigestAndTheTeachersPageResolvesIt) {
  SetDescription set = Read(kShaped + " seed=31");
  const CodedResult coded = Played(set, {0, 2});
  const std::string code = EncodeResultCode(coded).value();
  EXPECT_EQ(code.substr(0, 3), "VT4");
  const auto back = DecodeResultCode(code);
  ASSERT_TRUE(std::holds_alternative<CodedResult>(back));
  EXPECT_EQ(std::get<CodedResult>(back), coded);
  EXPECT_EQ(coded.number, 6);  // four tasks and the two asked again

  // The digest is the set's, whatever its seed; another range is another set.
  EXPECT_EQ(SetDigest(Read(kShaped + " seed=5")), SetDigest(set));
  EXPECT_NE(SetDigest(Read("n=4 tipos=conte faixa=0-9 tarefas=monte.2.7.3.9 dicas=nao repetir=sim")), SetDigest(set));
  EXPECT_FALSE(IsShaped(Read("n=4 tipos=conte seed=5 nota=60")));

  // A page that did not make the set says so; one that did reads the class (its sets one a line,
  // as it keeps them, with the seeds they were handed out with).
  EXPECT_EQ(ReadCodeJson(code).find("{\"ok\": false, \"fault\": \"unknown_set\", \"message\": \"Este resultado é de "),
            0U);
  const std::string known = "n=6 tipos=monte faixa=0-5\n" + kShaped + " seed=77\nnot a set";
  const std::string json = ReadCodeJson(code, known);
  SCOPED_TRACE(json);
  for (const std::string part :
       {"\"ok\": true", "\"n\": 6", "\"seed\": \"31\"",
        "\"set\": \"n=4 tipos=conte seed=31 faixa=0-10 tarefas=monte.2.7.3.9 dicas=nao repetir=sim\"",
        "\"score\": {\"first\": 4, \"after_hint\": 0, \"wrong\": 2}", "\"outcome\": \"wrong\", \"tries\": 1"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part;
  }

  // The replay plays the set itself: one screen a task, a wrong one with the right answer at once.
  const std::optional<Replay> replay = ReplayOf(code, gfx::EncodeQr, known);
  ASSERT_TRUE(replay.has_value());
  ASSERT_EQ(replay->screens.size(), 7U);
  EXPECT_EQ(replay->screens[0].caption, "Tarefa 1: errada, a resposta certa");
  EXPECT_EQ(replay->screens[4].caption, "Tarefa 5: certa");
  EXPECT_EQ(replay->screens.back().caption, "Resultado");
  EXPECT_FALSE(ReplayOf(code, gfx::EncodeQr).has_value());
}

TEST(ShapedSet, EveryShapedSetFitsTheCode) {
  // The longest: twenty tasks, the largest seed and order, a name of 24 characters, all wrong.
  SetDescription set = Read("n=20 tipos=monte ordem=sorteada vez=18446744073709551615 seed=18446744073709551615");
  CodedResult coded = Played(set, {});
  coded.name = std::string(24, 'W');
  coded.seconds = kMostCodedSeconds;
  for (CodedTask& t : coded.tasks) t.outcome = Outcome::Wrong;
  const std::optional<std::string> code = EncodeResultCode(coded);
  ASSERT_TRUE(code.has_value());
  EXPECT_LE(code->size(), static_cast<std::size_t>(kMostCodeCharacters)) << code->size();
}

TEST(SetEditor, SaysWhatTheProgramReadsOrWhyNot) {
  struct Case {
    const char* text;
    const char* json;
  };
  const Case cases[] = {
      {"n=3 tipos=conte nota=60",
       "{\"ok\": true, \"set\": \"n=3 tipos=conte nota=60\", \"n\": 3, \"shaped\": false, \"digest\": null, "
       "\"pass\": 60, \"lines\": []}"},
      {"faixa=0-2",
       "{\"ok\": false, \"part\": \"faixa=0-2\", \"message\": \"“faixa=0-2”: a faixa é estreita demais "
       "para as tarefas de escolha (pedem 3 números entre o começo e o fim).\"}"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckSetJson(c.text), c.json);
  const std::string shaped = CheckSetJson("tipos=conte tarefas=pertence.4.11");
  EXPECT_EQ(
      shaped.find("{\"ok\": true, \"set\": \"n=1 tipos=conte tarefas=pertence.4.11\", \"n\": 1, \"shaped\": true, "
                  "\"digest\": \""),
      0U)
      << shaped;
  EXPECT_NE(shaped.find("\"lines\": [\"pertence (4; 11)\"]"), std::string::npos) << shaped;

  EXPECT_EQ(WrittenLineJson(" monte A = (2; 7), B = (3; 9) "),
            "{\"ok\": true, \"task\": \"monte.2.7.3.9\", \"line\": \"monte A = (2; 7), B = (3; 9)\"}");
  EXPECT_EQ(WrittenLineJson("monte A = (7; 2), B = (3; 9)"),
            "{\"ok\": false, \"message\": \"um intervalo cruzado: o fim tem de ser maior que o começo\"}");
}

}  // namespace
}  // namespace vortana::turma
