#pragma once
// The print preview of the printable copy: its pages at the width of the
// window, each painted only when it scrolls into view and laid out only as
// far as the pages shown, the rest in idle time (the page count reads
// "считается…" until it is known), so that the first page shows at once
// however long the copy is. From it the user prints (the
// system's print dialog), sets the page up (the copy is laid out again) and
// switches the Latin lines; closing it changes nothing. Printing prints the
// pages as the preview laid them out, the window answering meanwhile.

#include <QDialog>

#include <exception>
#include <functional>
#include <memory>
#include <thread>

class QCheckBox;
class QLabel;
class QPrinter;

namespace anketer {

class Paginator;
class PrintJob;
class PreviewPages;

class PrintPreviewDialog final : public QDialog {
    Q_OBJECT
public:
    // Lays job's copy out on printer's pages. Throws when that fails.
    PrintPreviewDialog(PrintJob &job, QPrinter &printer, QWidget *parent = nullptr);
    ~PrintPreviewDialog() override;

    // The page count; lays the whole copy out for it.
    int pageCount() const;
    // Whether page (from 0) was painted since the copy was last laid out.
    bool pagePainted(int page) const;
    // Whether the whole copy is laid out and its page count known.
    bool pagesCounted() const;
    // Whether the content check has given its line above the pages (or found
    // nothing); it runs while the pages are shown.
    bool checked() const;
    // What a screen reader calls the pages: the page at the top of the view
    // ("Страница 1 из 2") and what it prints.
    QString pagesName() const;

    // The dialogs it opens; true when the user confirmed. Qt's print and page
    // setup dialogs unless replaced.
    std::function<bool(QPrinter &, QWidget *)> choosePrinter;
    std::function<bool(QPrinter &, QWidget *)> setUpPage;
    // How long printing runs before its progress dialog shows, in milliseconds.
    int progressDelay = 500;

    // The first failure, which ended the dialog; null when none.
    std::exception_ptr failure() const { return m_failure; }

private:
    // While printing waits for the page count, the event loop turns about
    // every MsBetweenEvents, the clock looked at every StepsBetweenEvents
    // blocks or list rows laid out.
    static constexpr int StepsBetweenEvents = 16;
    static constexpr int MsBetweenEvents = 30;

    // The pages' accessible name and description: the page shown and what it
    // prints, the count.
    void describePages();
    void paginate();
    void print();
    void pageSetup();
    void setLatin(bool latin);
    // Runs action; a failure ends the dialog, to be thrown by its caller.
    void guarded(const std::function<void()> &action);

    PrintJob &m_job;
    QPrinter &m_printer;
    PreviewPages *m_pages;
    QCheckBox *m_latin;
    QLabel *m_count;
    std::exception_ptr m_failure;
    std::thread m_check;
    bool m_checked = false;
};

} // namespace anketer
