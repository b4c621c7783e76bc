#pragma once

#include <string>
#include <vector>

namespace papyra {

// Starts other programs without waiting for them: always a program and an
// argument list, never a shell command line.
class ProgramStarter {
  public:
    virtual ~ProgramStarter() = default;

    // False when the program could not be started.
    virtual bool startProgram(const std::string& program,
                              const std::vector<std::string>& arguments) = 0;
    // Opens a file or web address with the desktop's default application.
    virtual bool openWithDesktop(const std::string& target) = 0;
};

}  // namespace papyra
