#pragma once
// The page control: a row of flat tab buttons above the pages, one page shown
// at a time. The button of the page shown looks pressed. The buttons never
// take the focus; the window decides where the focus goes on a page change.

#include <QWidget>

#include <functional>
#include <vector>

class QToolButton;

namespace anketer {

class PageControl final : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    // Adds a page, a child of the page control placed by the caller, and its tab.
    void addPage(QWidget *page, const QString &caption);

    int count() const { return int(m_pages.size()); }
    QWidget *page(int index) const { return m_pages.at(std::size_t(index)); }
    int indexOf(const QWidget *page) const;
    QToolButton *tabButton(int index) const { return m_tabs.at(std::size_t(index)); }

    int currentIndex() const { return m_current; }
    QWidget *currentPage() const { return m_current < 0 ? nullptr : page(m_current); }

    // Shows the page at index. whileBothShown runs once the new page is visible
    // and before the page left is hidden, so that the focus can move from one
    // to the other without passing anywhere else.
    void setCurrentIndex(int index, const std::function<void()> &whileBothShown = {});

Q_SIGNALS:
    void tabClicked(int index);

private:
    void layoutTabs();
    void updateTabs();

    std::vector<QWidget *> m_pages;
    std::vector<QToolButton *> m_tabs;
    std::vector<int> m_textWidths; // each tab's caption, measured once
    int m_current = -1;
};

} // namespace anketer
