// What ends the program when an exception escapes. The standard library's handler names the
// exception's type, and its name demangler alone is 46 KB of the program; nobody reads a window
// program's error output anyway. This one says what the exception said, then ends the program
// the same way (std::abort).
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  static bool ending = false;  // terminate called again from in here: end without a word
  if (!ending && abi::__cxa_current_exception_type()) {
    ending = true;
    std::fputs("vmPictorel: ended by an exception nothing caught", stderr);
    try {
      throw;
    } catch (const std::exception& exception) {
      std::fputs(": ", stderr);
      std::fputs(exception.what(), stderr);
    } catch (...) {
    }
    std::fputs("\n", stderr);
  }
  std::abort();
}

}  // namespace __gnu_cxx
