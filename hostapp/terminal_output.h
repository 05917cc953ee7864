#pragma once

// Text for the person at the terminal (Windows only). The program's own
// texts are UTF-8; the plug-in's are code page 932 and the controls' are
// UTF-16, and both are converted before they are written (hostapp/wide_text.h).

#include <stdio.h>

#include <string>

// Lines end in a plain "\n" on stdout and stderr (no CR added), since the
// reader is usually a Linux terminal or a pipe under Wine.
void PrepareTerminalOutput();

// Writes UTF-8 text: to a console as its characters (a console would read
// the bytes in its own code page), to a pipe or file as the bytes. Flushed,
// so that the lines of stdout and stderr keep their order.
void WriteText(FILE* stream, const std::string& utf8);

// The one line on stderr that every failure is: "tarvolin-host: " and the message.
void Complain(const std::string& message);

// Console Ctrl-C, Ctrl-Break and close end the program with kExitInterrupted,
// after the line that says so (the progress line cleared first).
void EndOnInterruption();
