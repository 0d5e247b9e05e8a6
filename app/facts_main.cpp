// vortana-facts: prints the facts the pages read (the kinds, the limits) as JSON. The browser
// build runs it under node while it builds the site. With --set TEXT it reads a set description
// as every frontend does: it prints the set as the program writes it back, or the refusal in
// Portuguese on standard error, with status 2 (the package script asks it so).
#include <cstdio>
#include <string_view>
#include <variant>

#include "desafios/exercise.hpp"
#include "desafios/page_facts.hpp"
#include "desafios/set_shape.hpp"

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--set") {
    const auto read = vortana::desafios::ParseSet(argv[2]);
    if (const auto* e = std::get_if<vortana::desafios::SetError>(&read)) {
      std::fprintf(stderr, "%s\n", vortana::desafios::PortugueseMessage(*e).c_str());
      return 2;
    }
    std::puts(vortana::desafios::SetText(std::get<vortana::desafios::SetDescription>(read)).c_str());
  } else {
    std::puts(vortana::desafios::PageFactsJson().c_str());
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
