#pragma once

namespace app {

// The program's version, printed by --version.
inline constexpr const char* kVersion = "0.1.0";

// What `gridlock --help` prints: every subcommand with its options.
extern const char* const kUsage;

// True when the arguments ask for --help or --version anywhere; prints the answer on stdout.
bool AnswerHelpOrVersion(int argc, char** argv);

}  // namespace app
