// What the program writes on the paper sheets of a set and in its answers to the teacher who
// marks them. A text names the facts it carries in braces: {a1} {a2} {b1} {b2} the ends of A and
// B, {tarefa} a task's number, {tarefas} and {marcas} counts, {resposta} what was written,
// {mais} {letras} limits.
#pragma once

#include <array>
#include <string_view>

namespace vortana::words::paper {

// A and B as the panel writes them, on a task the panel does not answer and in an answer.
inline constexpr std::string_view kIntervals = "A = ( {a1} , {a2} )   B = ( {b1} , {b2} )";
// A yes/no answer as the sheet writes it, and the ways a teacher may write it.
inline constexpr std::string_view kYes = "sim";
inline constexpr std::string_view kNo = "não";
inline constexpr std::array<std::string_view, 2> kYesMarks{"sim", "s"};
inline constexpr std::array<std::string_view, 3> kNoMarks{"não", "nao", "n"};

// The typical mistakes the sheet's key lists beside a task.
inline constexpr std::string_view kSwapped = "Trocou A e B";
inline constexpr std::string_view kEndsInside = "Tomou o primeiro e o último inteiro como extremos";
inline constexpr std::string_view kEndsOutside = "Afastou os extremos um passo";
inline constexpr std::string_view kReversedA = "Inverteu o intervalo A";
inline constexpr std::string_view kEndsAsInside = "Contou os extremos como inteiros do intervalo";
inline constexpr std::string_view kOpposite = "Deu a resposta oposta";
inline constexpr std::string_view kAdded = "Somou em vez de multiplicar";
inline constexpr std::string_view kEndsCounted = "Contou os extremos";
inline constexpr std::string_view kOneMoreInA = "Contou um inteiro a mais em A";
inline constexpr std::string_view kOneMoreInB = "Contou um inteiro a mais em B";

// Why sheets cannot be made of a set.
inline constexpr std::string_view kNoSeed = "o conjunto precisa de uma semente (seed=N) para as folhas";
inline constexpr std::string_view kDone = "as folhas são de um conjunto novo, sem tarefas feitas (feito=)";
inline constexpr std::string_view kPupils = "o número de alunos vai de 1 a {mais}";
// Why a marked sheet gives no code.
inline constexpr std::string_view kNotASheet = "o conjunto de uma folha tem semente e nenhuma tarefa feita";
inline constexpr std::string_view kBadName =
    "o nome não cabe no código: até {letras} letras, números e sinais, sem emojis nem controles";
inline constexpr std::string_view kMarkCount = "marque as {tarefas} tarefas da folha (há {marcas})";
inline constexpr std::string_view kUnreadAnswer = "tarefa {tarefa}: a resposta \"{resposta}\" não se lê";
inline constexpr std::string_view kBadMark = "tarefa {tarefa}: marque certa, certa com dica ou a resposta do aluno";
inline constexpr std::string_view kTooBig = "o resultado não cabe num código";

}  // namespace vortana::words::paper
