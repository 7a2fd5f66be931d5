#pragma once
// Builds the main window's 157 components from the catalogue table, in
// component order, each under its name: the widgets placed in their
// containers with their texts, hints, limits and fonts, and the menu, the
// actions, the dialogs and the timer.

#include <QObject>

#include <vector>

class QMainWindow;
class QWidget;

namespace anketer {

class Questionnaire;

// window receives the menu bar and owns the objects without a place; the
// visual components sit in client, the window's client area.
std::vector<QObject *> buildComponents(QMainWindow &window, QWidget &client,
                                       Questionnaire &questionnaire);

// The picture of a bitmap button by its name ("bbNew" -> "new").
const char *pictureOfButton(const char *buttonName);

} // namespace anketer
