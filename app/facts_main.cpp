// vortana-facts: prints the facts the pages read (the kinds, the limits) as JSON. The browser
// build runs it under node while it builds the site.
#include <cstdio>

#include "desafios/page_facts.hpp"

int main() {
  std::puts(vortana::desafios::PageFactsJson().c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}
