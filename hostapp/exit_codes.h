#pragma once

// How tarvolin-host ends, for scripts and tests that run it. Every failure
// path leaves the output file as it was: it is only ever replaced whole.
enum HostExitCode : int {
  kExitMoved = 0,          // the command moved the object and the output was written
  kExitNothingMoved = 1,   // Cancel, the plug-in's warning, or the command returned 0
  kExitBadInput = 2,       // command line, input file, selection, or the output cannot be written
  kExitPluginProblem = 3,  // the plug-in cannot be loaded, lacks an export, or refuses the host
  kExitHostFailure = 4,    // no window, out of memory, or the scripted dialog did not go as a person's would
  kExitInterrupted = 130,  // Ctrl-C or the console closed (128 + SIGINT, as shells report it)
};
