#include "gui/page_control.h"

#include "gui/button_captions.h"
#include "gui/window_metrics.h"

#include <QFontMetrics>
#include <QToolButton>

#include <algorithm>

namespace anketer {

namespace {

// The tab row: flat buttons 22 high from 2 pixels below the top, 2 apart.
constexpr int TabTop = 2;
constexpr int TabHeight = 22;
constexpr int TabPadding = 8;
constexpr int MinTabPadding = 3;
constexpr int TabSpacing = 2;

} // namespace

PageControl::PageControl(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PageControl::addPage(QWidget *page, const QString &caption)
{
    const int index = count();
    auto *tab = new QToolButton(this);
    tab->setText(caption);
    dropMnemonicShortcut(tab);
    tab->setCheckable(true);
    tab->setAutoRaise(true);
    tab->setFocusPolicy(Qt::NoFocus);
    connect(tab, &QToolButton::clicked, this, [this, index] {
        // The window decides whether the page changes; until then the buttons
        // show the page that is shown.
        updateTabs();
        Q_EMIT tabClicked(index);
    });
    m_pages.push_back(page);
    m_tabs.push_back(tab);
    m_textWidths.push_back(tab->fontMetrics().size(Qt::TextShowMnemonic, caption).width());
    layoutTabs();
    page->setVisible(false);
    if (m_current < 0) {
        m_current = index;
        page->setVisible(true);
    }
    updateTabs();
}

int PageControl::indexOf(const QWidget *page) const
{
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    return found == m_pages.end() ? -1 : int(found - m_pages.begin());
}

void PageControl::setCurrentIndex(int index, const std::function<void()> &whileBothShown)
{
    if (index < 0 || index >= count() || index == m_current)
        return;
    QWidget *left = currentPage();
    m_current = index;
    page(index)->setVisible(true);
    page(index)->raise();
    updateTabs();
    if (whileBothShown)
        whileBothShown();
    if (left)
        left->setVisible(false);
}

void PageControl::layoutTabs()
{
    // Each button is as wide as its caption with some room on either side; a
    // face wider than the layout's takes the room first, so the row still fits.
    int total = 0;
    for (const int width : m_textWidths)
        total += width;
    const int tabs = int(m_tabs.size());
    const int spare = width() - 2 * scaled(TabTop) - (tabs - 1) * scaled(TabSpacing) - total;
    const int padding = std::clamp(spare / (2 * tabs), scaled(MinTabPadding), scaled(TabPadding));
    int left = scaled(TabTop);
    for (int i = 0; i < tabs; ++i) {
        const int width = m_textWidths[std::size_t(i)] + 2 * padding;
        m_tabs[std::size_t(i)]->setGeometry(left, scaled(TabTop), width, scaled(TabHeight));
        left += width + scaled(TabSpacing);
    }
}

void PageControl::updateTabs()
{
    for (int i = 0; i < count(); ++i)
        m_tabs[std::size_t(i)]->setChecked(i == m_current);
}

} // namespace anketer
