#pragma once
// The window of the content check's findings, beside the main window: each
// check is a group of its findings (page, field label, message), the newest
// check on top. Enter or a double click on a finding shows its page and puts
// the focus in its field with the whole text selected; the keyboard layout's
// finding offers to replace the text by its conversion, which is an edit of
// the field as typing makes it (Ctrl+Z takes it back). The check itself
// changes nothing. Where the folder of the questionnaire's file holds
// questionnaires of its family, "Проверить вместе с семьёй" checks them
// against each other; a finding in another file says which file to open.

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace anketer {

class FieldWidgets;
class Questionnaire;

class FindingsWindow final : public QWidget {
    Q_OBJECT
public:
    // A window of its own that goes with window, the main window, whose
    // questionnaire it checks and whose fields widgets shows. showPage shows
    // the page numbered from 0 (-1: none) with every page built.
    FindingsWindow(QWidget &window, Questionnaire &questionnaire, FieldWidgets &widgets,
                   std::function<void(int page)> showPage);

    // Checks the questionnaire as the main window shows it now and puts the
    // findings on top; earlier checks stay below, folded.
    void runCheck();
    // Shows the window beside the main one (right of it where the screen has
    // room, else left, over it where neither side has) the first time,
    // raised and active.
    void showBeside();

    QTreeWidget *list() const { return m_list; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showFinding(const QTreeWidgetItem *item);
    void replaceText();
    void updateReplaceButton();
    // The family's check, and whether the folder holds a family to check with.
    void runFamilyCheck();
    void updateFamilyButton();

    QWidget &m_window;
    Questionnaire &m_questionnaire;
    FieldWidgets &m_widgets;
    std::function<void(int page)> m_showPage;
    QTreeWidget *m_list;
    QLabel *m_summary;
    QLabel *m_detail;
    QPushButton *m_replace;
    QPushButton *m_withFamily;
    int m_checks = 0;
    bool m_placed = false;
};

} // namespace anketer
