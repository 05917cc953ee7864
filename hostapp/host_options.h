#pragma once

// The stand-in host application's command line:
//
//   tarvolin-host IN.obj -o OUT.obj --select LIST [--target X,Y,Z] [--axes xyz] [--plugin PATH]
//
// Every name is a Linux name, as typed. "--" ends the options: a word after
// it is the input, whatever it begins with. Read without touching any file, so that every mistake in it is reported
// before a window opens or a module loads.

#include <string>

struct HostOptions {
  std::string input;
  std::string output;
  std::string selection;  // as typed; checked against the mesh once it is read
  // --target given: the host types these texts into the dialog's X, Y and Z
  // edits itself and presses OK. Without it a person answers the dialog.
  bool scripted = false;
  std::string targetTexts[3];
  bool axes[3] = {true, true, true};  // X, Y, Z check boxes as OK finds them
  std::string plugin;                 // empty: the plug-in of the same build
  // --into PATH (given by tools/tarvolin-host): the text goes straight into
  // this existing file, which the wrapper then puts in the output's place.
  // Without it only -o - (standard output) is written: -o names a file only
  // for the messages, since the program places no file of its own.
  std::string into;
  bool help = false;                  // -h or --help: print the usage, nothing else
  bool version = false;               // --version: print the version, nothing else
};

// One line that names every option, for --help and for command line errors.
extern const char kHostUsage[];

// False, with a one-line reason, for a command line this host cannot run.
bool ParseHostOptions(int argc, const char* const* argv, HostOptions* options, std::string* error);

// "X,Y,Z" split into the three texts to type. The texts are separated by
// commas, or by semicolons when the value holds one, so that a text may
// itself hold a comma ("1,5;0;0" types "1,5" into X). Each text must be
// typeable (printable ASCII) and hold a digit; what it reads as is the
// dialog's to decide, as for a person typing it.
bool SplitTargetTexts(const std::string& value, std::string (&texts)[3], std::string* error);

// "xz" and the like: the enabled axes, each letter at most once, in any order
// and either case. The empty text switches every axis off.
bool ParseAxisLetters(const std::string& value, bool (&axes)[3], std::string* error);
