#pragma once
// Builds the main window's components from the catalogue table, in
// component order, each under its name: the widgets placed in their
// containers with their texts, hints, limits and fonts, and the menu, the
// actions, the dialogs and the timer.

#include <QObject>

#include <functional>
#include <vector>

class QMainWindow;
class QWidget;

namespace anketer {

class Questionnaire;

// Builds, in component order, the components for which wanted(index) holds
// and that objects (one place per component, nullptr while not built) does
// not hold yet, each into its place. window receives the menu bar and owns
// the objects without a place; the visual components sit in client, the
// window's client area. A component's container is built before it.
void buildComponents(QMainWindow &window, QWidget &client, Questionnaire &questionnaire,
                     std::vector<QObject *> &objects, const std::function<bool(int)> &wanted);

// The picture of a bitmap button by its name ("bbNew" -> "new").
const char *pictureOfButton(const char *buttonName);

} // namespace anketer
