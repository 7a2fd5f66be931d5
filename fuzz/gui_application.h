#pragma once
// The offscreen GUI application that a fuzz target needs to lay out text:
// the printable copy measures with the fonts of a QGuiApplication, and one
// made here serves every input, as anketer-cli's own would.

#include <QGuiApplication>

inline void makeGuiApplication(const char *targetName)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(targetName), nullptr};
    static QGuiApplication application(argc, argv);
}
