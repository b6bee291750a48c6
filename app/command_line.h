#pragma once
// The program's command line. Every option but --config ends the program
// before it connects to the display or touches the data file.
#include <cstdio>

enum class StartAction {
  kShow,           // no arguments: the quotation, as at every start
  kConfigure,      // --config: the quotation with the configuration dialog open
  kHelp,           // --help: usage and the data file a start would use
  kVersion,        // --version
  kUsageError,     // anything else: usage on stderr
};

StartAction ParseCommandLine(int argc, char** argv);

// Usage, and with `with_data_file` the data file that a start would use.
void PrintUsage(std::FILE* to, bool with_data_file);
void PrintVersion(std::FILE* to);

// The exit status once what was printed to `to` has gone out: 0, or 1 with
// one line on stderr when it could not be written (a full disk, a closed
// standard output).
int FinishOutput(std::FILE* to);
