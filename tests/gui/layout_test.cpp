// The window as the layout describes it: every component under its name, of
// its kind, in its container and in component order; the frame, geometry,
// texts, hints, fonts, menus, actions, dialogs and the timer.

#include "gui/bevel.h"
#include "gui/caption_label.h"
#include "gui/date_picker.h"
#include "gui/group_box.h"
#include "gui/labeled_edit.h"
#include "gui/list_view.h"
#include "gui/spin_edit.h"
#include "gui/title_strip.h"
#include "gui/window_metrics.h"
#include "model/catalogue.h"
#include "tests/gui/window_fixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <map>
#include <string_view>

namespace anketer::testing {
namespace {

// The catalogue keeps its texts as UTF-8. An entry without one gives a null string, which QString
// compares as equal to an empty one.
QString textOf(const CatalogueEntry &entry)
{
    return entry.text ? QString::fromUtf8(entry.text) : QString();
}

// Holds the window against catalogue(), the table with the kind, container, place and texts of
// each component. Several tests loop over the entries and look the component up by its name;
// values written out by hand stand beside them, because a mistake in the table itself would pass a
// comparison with the table.
class LayoutTest : public WindowTest {};

TEST_F(LayoutTest, EveryComponentExistsUnderItsNameInComponentOrder)
{
    // The Qt class that stands for each of the layout's kinds.
    const std::map<Kind, const char *> qtClass = {
        {Kind::StatusBar, "QStatusBar"},
        {Kind::Panel, "QFrame"},
        {Kind::BitBtn, "QPushButton"},
        {Kind::Label, "anketer::CaptionLabel"},
        {Kind::Bevel, "anketer::Bevel"},
        {Kind::DateTimePicker, "anketer::DatePicker"},
        {Kind::PageControl, "anketer::PageControl"},
        {Kind::TabSheet, "QWidget"},
        {Kind::StaticText, "anketer::TitleStrip"},
        {Kind::GroupBox, "anketer::GroupBox"},
        {Kind::LabeledEdit, "anketer::LabeledEdit"},
        {Kind::CheckBox, "QCheckBox"},
        {Kind::ComboBox, "QComboBox"},
        {Kind::SpinEdit, "QSpinBox"},
        {Kind::ListView, "anketer::ReportListView"},
        {Kind::MainMenu, "QMenuBar"},
        {Kind::MenuItem, "QAction"},
        {Kind::XPManifest, "QObject"},
        {Kind::ActionList, "QObject"},
        {Kind::Action, "QAction"},
        {Kind::OpenDialog, "anketer::FileDialog"},
        {Kind::SaveDialog, "anketer::FileDialog"},
        {Kind::Timer, "QTimer"},
    };
    const auto entries = catalogue();
    // The sizes are settled before the loop, which uses one index for three lists: the catalogue,
    // the components of the window and those of the questionnaire.
    ASSERT_EQ(window->components().size(), std::size_t(ComponentCount));
    ASSERT_EQ(window->questionnaire().componentCount(), ComponentCount);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CatalogueEntry &entry = entries[i];
        QObject *object = window->components()[i];
        ASSERT_NE(object, nullptr) << entry.name;
        EXPECT_EQ(str(object->objectName()), entry.name) << "position " << i;
        // The search by name must end at the very same object, so another child with this name
        // found earlier would fail here.
        EXPECT_EQ(window->findChild<QObject *>(QString::fromLatin1(entry.name)), object)
            << entry.name;
        // inherits also accepts a derived class and compares the full name with its namespace. at
        // throws for a kind that is not in the map, so a new kind needs a row above.
        EXPECT_TRUE(object->inherits(qtClass.at(entry.kind))) << entry.name;
        EXPECT_EQ(window->questionnaire().component(int(i)).name(), QByteArray(entry.name));

        // Contents sit in their container: widgets as children, menu items in their menu.
        if (!entry.container)
            continue;
        QObject *container = window->component(entry.container);
        // A QAction belongs to a menu by being in its list of actions, whoever its parent is. For
        // a container that is itself an action with a menu, that list is searched instead of
        // comparing parents; the menu bar is treated likewise below.
        auto *menuAction = qobject_cast<QAction *>(container);
        if (auto *widget = qobject_cast<QWidget *>(object)) {
            EXPECT_EQ(widget->parentWidget(), container) << entry.name;
        } else if (menuAction && menuAction->menu()) {
            EXPECT_TRUE(menuAction->menu()->actions().contains(qobject_cast<QAction *>(object)))
                << entry.name;
        } else if (std::string_view(entry.container) == "MainMenu1") {
            EXPECT_TRUE(
                get<QMenuBar>("MainMenu1")->actions().contains(qobject_cast<QAction *>(object)));
        } else {
            EXPECT_EQ(object->parent(), container) << entry.name;
        }
    }
}

TEST_F(LayoutTest, TheClientAreaIsFixedAndTheWindowOnlyMinimizes)
{
    // The sizes below are in pixels of the layout, which are those of the window at scale 1.0
    // alone; at another scale the test stops here instead of reporting each number.
    ASSERT_EQ(layoutScale(), 1.0);
    EXPECT_EQ(window->clientArea()->size(), QSize(772, 446));
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->size(), window->minimumSize());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(str(window->windowTitle()),
              "Анкетные данные для виз в страны Шенгенского соглашения");
    EXPECT_EQ(window->windowTitle(), applicationTitle());
    // A size grip would offer a resize that the fixed size rules out.
    EXPECT_FALSE(get<QStatusBar>("sbInfo")->isSizeGripEnabled());
    EXPECT_TRUE(get<QStatusBar>("sbInfo")->currentMessage().isEmpty());
}

TEST_F(LayoutTest, ControlsTakeTheirPlaceAndSizeInTheirContainer)
{
    ASSERT_EQ(layoutScale(), 1.0);
    for (const CatalogueEntry &entry : catalogue()) {
        auto *widget = window->component<QWidget>(entry.name);
        // Components that are not widgets come back as null, and an entry with a negative width
        // has no size to compare.
        if (!widget || entry.width < 0)
            continue;
        const QRect expected(entry.left, entry.top, entry.width, entry.height);
        // Label3 is the one label that keeps the exact box of the layout, so it goes on to the
        // full comparison at the end of the loop.
        if (entry.kind == Kind::Label && std::string_view(entry.name) != "Label3") {
            // A label grows with its text where the face is wider than the layout's.
            EXPECT_EQ(widget->pos(), expected.topLeft()) << entry.name;
            EXPECT_EQ(widget->height(), expected.height()) << entry.name;
            EXPECT_GE(widget->width(), expected.width()) << entry.name;
            // The label must also hold its own text, so a wider font cannot cut the caption off.
            EXPECT_GE(widget->width(), qobject_cast<CaptionLabel *>(widget)->textSize().width());
            continue;
        }
        EXPECT_EQ(widget->geometry(), expected) << entry.name;
    }
    // The areas from top to bottom across the client width.
    const struct {
        const char *name;
        QRect geometry;
    } areas[] = {
        {"pnTop", {0, 0, 772, 29}},     {"pnPersonalInfo", {0, 29, 772, 28}},
        {"pcPages", {0, 57, 772, 332}}, {"pnBottom", {0, 389, 772, 38}},
        {"sbInfo", {0, 427, 772, 19}},  {"stParents", {0, 0, 764, 20}},
    };
    // The five areas of the window follow without a gap: 0 + 29 = 29, 29 + 28 = 57, 57 + 332 =
    // 389, 389 + 38 = 427, and 427 + 19 = 446 is the client height. A change to one height moves
    // those below it. The place of stParents is relative to its own container.
    for (const auto &area : areas)
        EXPECT_EQ(get(area.name)->geometry(), area.geometry) << area.name;
    EXPECT_EQ(get("lbFullName")->pos(), QPoint(64, 0));
    // The width is compared with the measured text and not with a number, as it depends on the
    // font in use.
    EXPECT_EQ(get("lbFullName")->width(), get<CaptionLabel>("lbFullName")->textSize().width());
}

TEST_F(LayoutTest, LabelledEditsCarryTheirLabelBesideOrAboveTheBox)
{
    int checked = 0;
    for (const CatalogueEntry &entry : catalogue()) {
        auto *edit = qobject_cast<LabeledEdit *>(window->component(entry.name));
        if (!edit)
            continue;
        ++checked;
        const QRect box = edit->geometry();
        const QRect label = edit->editLabel()->geometry();
        EXPECT_EQ(edit->editLabel()->caption(), textOf(entry)) << entry.name;
        // Label and box are siblings, so their rectangles are in the same coordinates and can be
        // compared directly below.
        EXPECT_EQ(edit->editLabel()->parentWidget(), edit->parentWidget()) << entry.name;
        EXPECT_EQ(label.width(), edit->editLabel()->textSize().width()) << entry.name;
        EXPECT_EQ(label.height(), 13) << entry.name;
        if (entry.labelPosition == LabelPosition::Left) {
            // QRect::right() is the last pixel inside, so 1 leads to the edge and 3 is the gap.
            // For a box at x = 100 the label's last pixel is 96.
            EXPECT_EQ(label.right() + 1 + 3, box.left()) << entry.name;
            EXPECT_EQ(label.center().y(), box.center().y()) << entry.name;
        } else {
            EXPECT_EQ(label.left(), box.left()) << entry.name;
            // The same gap upwards, as bottom() is also the last pixel inside: for a box at y = 50
            // it is 46.
            EXPECT_EQ(label.bottom() + 1 + 3, box.top()) << entry.name;
        }
    }
    // The count keeps the test from passing empty: if the cast failed for every entry, the loop
    // would skip them all without a single check.
    EXPECT_EQ(checked, 37);
}

// The text a component shows: caption, title or label; null for one without.
QString shownText(MainWindow &window, const CatalogueEntry &entry)
{
    QObject *object = window.component(entry.name);
    const Kind kind = entry.kind;
    if (kind == Kind::GroupBox)
        return qobject_cast<QGroupBox *>(object)->title();
    if (kind == Kind::CheckBox)
        return qobject_cast<QCheckBox *>(object)->text();
    if (kind == Kind::StaticText)
        return qobject_cast<QLabel *>(object)->text();
    if (kind == Kind::Label)
        return qobject_cast<CaptionLabel *>(object)->caption();
    // A separator in Qt is a flag on the action and not a text, so it is turned into the "-" that
    // the catalogue has for it.
    if (kind == Kind::MenuItem)
        return qobject_cast<QAction *>(object)->isSeparator()
                   ? QStringLiteral("-")
                   : qobject_cast<QAction *>(object)->text();
    // The caption of a page is on its tab button and not on the page widget, so the way leads
    // through the index of the page.
    if (kind == Kind::TabSheet)
        return window.pages()
            .tabButton(window.pages().indexOf(qobject_cast<QWidget *>(object)))
            ->text();
    // The null string tells the caller to skip the entry. Labelled edits end up here too; their
    // captions are compared in the test of their labels.
    return {};
}

TEST_F(LayoutTest, EveryCheckBoxCaptionFitsItsBox)
{
    // A wider face than the layout's must not reach the control beside it
    // ("Умерла" before the date of death): the caption fits where it stands.
    int checked = 0;
    for (const CatalogueEntry &entry : catalogue()) {
        if (entry.kind != Kind::CheckBox)
            continue;
        auto *box = get<QCheckBox>(entry.name);
        // The expected place goes through scaledRect, so this test does not have to insist on
        // scale 1.0.
        EXPECT_EQ(box->geometry(), scaledRect(entry.left, entry.top, entry.width, entry.height))
            << entry.name;
        // The size hint is the room that the indicator and the caption need in the font in use; if
        // it were wider than the box, the end of the caption would be cut off.
        EXPECT_LE(box->sizeHint().width(), box->width()) << entry.name;
        ++checked;
    }
    EXPECT_EQ(checked, 8);
    const QRect dead = get("chbxMotherDead")->geometry();
    // At least one free pixel must remain between the two: with the date starting at x = 100, the
    // last pixel of the check box may be 98 at most.
    EXPECT_LT(dead.right(), get("dtpMotherDeathday")->geometry().left() - 1);
}

TEST_F(LayoutTest, TextsFollowTheCatalogue)
{
    for (const CatalogueEntry &entry : catalogue()) {
        const QString shown = shownText(*window, entry);
        // Tests for null and not for empty, so that components without a caption of their own are
        // passed over.
        if (!shown.isNull()) {
            EXPECT_EQ(shown, textOf(entry)) << entry.name;
        }
    }
    // Spot checks, letter for letter.
    EXPECT_EQ(str(get<QGroupBox>("gbxNoJob")->title()),
              "Е&сли вы не работаете, кто и как оплачивает вашу поездку");
    EXPECT_EQ(str(get<QCheckBox>("chbxMotherDead")->text()), "Умерл&а");
    EXPECT_EQ(str(get<QLabel>("stFormerCountries")->text()), "Данные о предыдущих поездках");
    EXPECT_EQ(str(get<CaptionLabel>("lbVisaStart")->caption()), "П&ребыванили с");
    EXPECT_EQ(str(get<CaptionLabel>("Label3")->caption()), TripsNotice);
    EXPECT_EQ(str(window->pages().tabButton(7)->text()), "&Предыдущие поездки");
    // The caption is one blank and marks no letter; the keyboard tests reach this field with Alt+Л
    // through the caption of its group.
    EXPECT_EQ(str(get<LabeledEdit>("lbedResponsiblePerson")->editLabel()->caption()), " ");
}

TEST_F(LayoutTest, OnlyTheButtonsAndSixFieldsShowAHint)
{
    int hinted = 0;
    for (const CatalogueEntry &entry : catalogue()) {
        auto *widget = window->component<QWidget>(entry.name);
        // Actions and other components that are not widgets are left out of the count; the hints
        // of the two page actions are checked with the menus.
        if (!widget)
            continue;
        const QString expected = entry.hint ? QString::fromUtf8(entry.hint) : QString();
        EXPECT_EQ(widget->toolTip(), expected) << entry.name;
        hinted += !expected.isEmpty();
    }
    // The total guards the catalogue: a hint dropped from the table would vanish from the widget
    // as well, and the comparison in the loop would still hold.
    EXPECT_EQ(hinted, 26);
    EXPECT_TRUE(window->toolTip().isEmpty());
    EXPECT_TRUE(get("lbedRealPhone")->toolTip().isEmpty());
    EXPECT_EQ(str(get("lbedFirmName")->toolTip()), "Работодатель (название фирмы) или место учебы");
    EXPECT_EQ(str(get("bbSaveAs")->toolTip()), "Сохранить как...");
    EXPECT_EQ(str(get("bbNext")->toolTip()), "Вперед");
    EXPECT_EQ(str(get("bbCountryEdit")->toolTip()), "Исправить");
}

TEST_F(LayoutTest, FontsHaveTheirPixelHeights)
{
    const struct {
        const char *name;
        int pixels;
        bool bold;
    } fonts[] = {
        {"lbedSurname", 11, false}, {"stPersonalInfo", 13, true}, {"lbFullName", 16, true},
        {"Label1", 16, false},      {"Label2", 11, true},         {"Label3", 11, false},
    };
    for (const auto &font : fonts) {
        // pixelSize() is -1 for a font set in points, so this also makes sure that the size was
        // given in pixels.
        EXPECT_EQ(get(font.name)->font().pixelSize(), font.pixels) << font.name;
        EXPECT_EQ(get(font.name)->font().bold(), font.bold) << font.name;
    }
    EXPECT_EQ(window->font().pixelSize(), 11);
}

TEST_F(LayoutTest, MenusShowTheirShortcutsAndActionsCarryTheirs)
{
    const struct {
        const char *name;
        const char *text;
        const char *shortcut;
    } items[] = {
        {"miFile", "&Файл", ""},
        {"miNew", "Новая &анкета", "Ctrl+N"},
        {"miOpen", "О&ткрыть...", "Ctrl+O"},
        {"miSave", "С&охранить", "Ctrl+S"},
        {"miSaveAs", "Сохранить &как...", ""},
        {"miExit", "Вы&ход", ""},
        {"miHelp", "Справка", ""},
        {"miAbout", "О &программе...", "F1"},
        {"actNextPage", "", "Ctrl+Right"},
        {"actPrevPage", "", "Ctrl+Left"},
    };
    for (const auto &item : items) {
        auto *action = get<QAction>(item.name);
        EXPECT_EQ(str(action->text()), item.text) << item.name;
        // An empty text gives an empty key sequence, which equals that of an action without a
        // shortcut. The rows with "" thus check that there is none.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut)))
            << item.name;
        EXPECT_TRUE(action->icon().isNull()) << item.name;
    }
    EXPECT_TRUE(get<QAction>("N1")->isSeparator());
    // The six of the window, "&Печать...", "&Восстановить...", "Прове&рить анкету..." and
    // "Анкета члена &семьи..." after them.
    EXPECT_EQ(get<QAction>("miFile")->menu()->actions().size(), 10);
    // QAction falls back to its text when no tool tip was set. The text of these two is empty, so
    // the hints have to be set on their own.
    EXPECT_EQ(str(get<QAction>("actNextPage")->toolTip()), "Вперед");
    EXPECT_EQ(str(get<QAction>("actPrevPage")->toolTip()), "Назад");
}

TEST_F(LayoutTest, ListsShowTheirColumns)
{
    const struct {
        const char *name;
        std::vector<std::tuple<const char *, int, Qt::Alignment>> columns;
    } lists[] = {
        {"lvChildren",
         {{"Фамилия, Имя ребенка", 164, Qt::AlignLeft},
          {"Дата рождения", 96, Qt::AlignHCenter},
          {"ФИО супруга(и)", 282, Qt::AlignLeft},
          {"Кол-во детей", 91, Qt::AlignHCenter},
          {"Едет с вами", 80, Qt::AlignHCenter}}},
        {"lvBrothers",
         {{"Фамилия, Имя", 164, Qt::AlignLeft},
          {"Дата рождения", 96, Qt::AlignHCenter},
          {"ФИО супруга", 282, Qt::AlignHCenter},
          {"Кол-во детей", 91, Qt::AlignHCenter},
          {"Едет с вами", 80, Qt::AlignHCenter}}},
        {"lvFriends",
         {{"Фамилия, Имя", 319, Qt::AlignLeft}, {"Дата рождения", 94, Qt::AlignHCenter}}},
        {"lvCountries",
         {{"Пребывали с", 92, Qt::AlignLeft},
          {"по", 96, Qt::AlignHCenter},
          {"Страна", 112, Qt::AlignHCenter},
          {"Когда", 96, Qt::AlignHCenter},
          {"(тип визы)", 120, Qt::AlignHCenter},
          {"В консульстве какой страны и где", 229, Qt::AlignHCenter}}},
    };
    for (const auto &list : lists) {
        auto *view = get<ReportListView>(list.name);
        QAbstractItemModel *model = view->model();
        // Stops here on a wrong number of columns, since the loop below goes by the length of the
        // expected list.
        ASSERT_EQ(model->columnCount(), int(list.columns.size())) << list.name;
        for (int c = 0; c < int(list.columns.size()); ++c) {
            const auto &[caption, width, alignment] = list.columns[std::size_t(c)];
            EXPECT_EQ(str(model->headerData(c, Qt::Horizontal).toString()), caption);
            EXPECT_EQ(view->header()->sectionSize(c), width) << list.name << c;
            const auto shown =
                model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
            // The mask drops the vertical part, so that AlignHCenter with AlignVCenter still
            // counts as AlignHCenter.
            EXPECT_EQ(shown & Qt::AlignHorizontal_Mask, alignment) << list.name << c;
        }
        EXPECT_FALSE(view->header()->sectionsClickable());
        EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_FALSE(view->rootIsDecorated());
        // Qt paints with the Inactive group while another window is the active one. With equal
        // colours the selected row looks the same in both states.
        EXPECT_EQ(view->palette().color(QPalette::Inactive, QPalette::Highlight),
                  view->palette().color(QPalette::Active, QPalette::Highlight));
    }
}

TEST_F(LayoutTest, KindsCarryTheirSettings)
{
    for (const CatalogueEntry &entry : catalogue()) {
        const Kind kind = entry.kind;
        QObject *object = window->component(entry.name);
        if (kind == Kind::DateTimePicker) {
            auto *picker = qobject_cast<DatePicker *>(object);
            EXPECT_TRUE(picker->calendarPopup()) << entry.name;
            EXPECT_EQ(picker->minimumDate(), QDate(1900, 1, 1)) << entry.name;
            // The format is compared with the date pattern currently in force and not with a fixed
            // text, so the test does not depend on the regional settings of the machine.
            EXPECT_EQ(picker->displayFormat(), currentDatePattern().qtFormat()) << entry.name;
        } else if (kind == Kind::SpinEdit) {
            auto *spin = qobject_cast<QSpinBox *>(object);
            EXPECT_EQ(spin->minimum(), 0);
            EXPECT_EQ(spin->maximum(), 16);
            EXPECT_EQ(spin->singleStep(), 1);
        } else if (kind == Kind::ComboBox) {
            auto *combo = qobject_cast<QComboBox *>(object);
            EXPECT_FALSE(combo->isEditable());
            // comboItems goes by the position of the component, so the name is turned into its
            // index first.
            EXPECT_EQ(combo->count(), int(comboItems(indexOf(entry.name)).size()));
        } else if (kind == Kind::BitBtn) {
            auto *button = qobject_cast<QPushButton *>(object);
            // The buttons show a picture without a text, so the icon must be there.
            EXPECT_TRUE(button->text().isEmpty());
            EXPECT_FALSE(button->icon().isNull()) << entry.name;
            EXPECT_EQ(button->iconSize(), QSize(16, 16));
        }
    }
    // Item 4 is the fifth, as items count from 0. The number of items alone would not notice a
    // changed order, and the model holds the choice as an index, which would then stand for
    // another item.
    EXPECT_EQ(str(get<QComboBox>("cbxFamilyStatus")->itemText(4)), "вдова(ец)");
    EXPECT_EQ(str(get<QComboBox>("cbxCountry")->itemText(14)), "Исландия");

    auto *timer = window->component<QTimer>("Timer1");
    EXPECT_EQ(timer->interval(), 250);
    // The timer is set up but not running in a new window. Once started it repeats, as it is not
    // single shot.
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(timer->isSingleShot());

    using Option = FileDialog::Option;
    const FileDialog &open = window->openDialog();
    const FileDialog &save = window->saveDialog();
    EXPECT_EQ(str(open.title()), "Открыть анкету...");
    EXPECT_EQ(str(save.title()), "Сохранить анкету...");
    EXPECT_EQ(open.mode(), FileDialog::Mode::Open);
    EXPECT_EQ(save.mode(), FileDialog::Mode::Save);
    // The whole set is compared, so an option too many fails just like a missing one. Opening asks
    // for an existing path and file, saving for a prompt before it overwrites.
    EXPECT_EQ(open.options(), Option::HideReadOnly | Option::PathMustExist | Option::FileMustExist |
                                  Option::EnableSizing);
    EXPECT_EQ(save.options(),
              Option::OverwritePrompt | Option::HideReadOnly | Option::EnableSizing);
    for (const FileDialog *dialog : {&open, &save}) {
        // Names and patterns take turns between the bars: "Анкеты (*.sha)" is the name for the
        // pattern "*.sha".
        EXPECT_EQ(str(dialog->filter()), "Анкеты (*.sha)|*.sha|Все файлы (*.*)|*.*");
        EXPECT_EQ(str(dialog->defaultExt()), "sha");
    }
}

TEST_F(LayoutTest, PagesShowTheirTabsAsFlatButtonsWithTheShownOnePressed)
{
    PageControl &pages = window->pages();
    ASSERT_EQ(pages.count(), 8);
    for (int i = 0; i < 8; ++i) {
        QToolButton *tab = pages.tabButton(i);
        EXPECT_TRUE(tab->autoRaise());
        // Without a focus policy the tabs stay out of the Tab cycle, and a click on one does not
        // take the focus away from a field.
        EXPECT_EQ(tab->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(tab->isChecked(), i == 0);
        EXPECT_EQ(pages.page(i)->isVisible(), i == 0);
    }
    showPage(3);
    EXPECT_TRUE(pages.tabButton(3)->isChecked());
    // The page shown before is checked too, since showing one page has to release the old tab and
    // hide its page.
    EXPECT_FALSE(pages.tabButton(0)->isChecked());
    EXPECT_TRUE(pages.page(3)->isVisible());
    EXPECT_FALSE(pages.page(0)->isVisible());
}

TEST_F(LayoutTest, ADropDownListOpensWithItemsThirteenPixelsHigh)
{
    for (const char *name : {"cbxFamilyStatus", "cbxCountry"}) {
        // The page with the combo box has to be shown first, as its list opens from the visible
        // control.
        showPage(pageOf(name));
        auto *list = get<QComboBox>(name);
        // QComboBox keeps its list after closing it, so a row height that held for the first
        // opening alone would show up in the second.
        for (int opening = 1; opening <= 2; ++opening) {
            list->showPopup();
            const QAbstractItemView *items = list->view();
            // The rows are measured as they are laid out, so the test waits until the popup is on
            // the screen.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(items->window())) << name;
            for (int row = 0; row < list->count(); ++row)
                EXPECT_EQ(items->visualRect(list->model()->index(row, 0)).height(), 13)
                    << name << " row " << row << ", opening " << opening;
            list->hidePopup();
        }
    }
}

// Every size and weight of the layout's font is the first face of its list
// that the desktop has, as on the machine the tests run on.
TEST(LayoutFont, EverySizeAndWeightIsTheFirstFaceTheDesktopHas)
{
    QString first;
    // The list is in order of preference, the order layoutFont is expected to follow; a change
    // there has to be made here too. Once a face is found the later ones are skipped: on a desktop
    // with just Arial and DejaVu Sans the result is Arial.
    for (const char *face : {"MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans Condensed",
                             "Liberation Sans", "Arimo", "Arial", "DejaVu Sans"})
        if (first.isEmpty() && QFontDatabase::hasFamily(QString::fromLatin1(face)))
            first = QString::fromLatin1(face);
    ASSERT_FALSE(first.isEmpty()) << "scripts/deps.sh installs DejaVu Sans";
    for (const int pixels : {11, 13, 16})
        for (const bool bold : {false, true}) {
            // QFontInfo describes the font really used for drawing, whereas QFont would just
            // repeat what was asked for, even if the face were replaced.
            const QFontInfo shown(layoutFont(pixels, bold));
            EXPECT_EQ(shown.family(), first) << pixels << (bold ? " bold" : "");
            EXPECT_EQ(shown.pixelSize(), pixels) << pixels << (bold ? " bold" : "");
            EXPECT_EQ(shown.bold(), bold) << pixels << (bold ? " bold" : "");
        }
}

// A label keeps its measured size only while neither its text nor its font
// changes, also a font it takes over from its container.
TEST(CaptionLabelSize, MeasuresAgainWhenTheTextOrTheFontChanges)
{
    QWidget container;
    container.setFont(layoutFont(11));
    auto *label = new CaptionLabel(u"&Фамилия"_qs, &container);
    // Measures anew on each call with the label's font and caption of that moment.
    // TextShowMnemonic leaves the & of the accelerator out of the width.
    const auto measured = [label] {
        return label->fontMetrics().size(Qt::TextShowMnemonic, label->caption());
    };
    const struct {
        const char *change;
        // The changes run in this order on the same label and build on each other: the third, for
        // one, has to take back the font that the second has set.
        std::function<void()> apply;
    } changes[] = {
        {"a longer caption", [&] { label->setCaption(u"&Фамилия, имя и отчество"_qs); }},
        {"a larger font of its own", [&] { label->setFont(layoutFont(16, true)); }},
        {"a smaller font of its container",
         [&] {
             // A default QFont sets nothing of its own, so the label follows its container again.
             // Otherwise the bold font of 16 pixels would stay in force and the container's change
             // to 8 would not reach the label.
             label->setFont(QFont());
             container.setFont(layoutFont(8));
         }},
        {"the accelerator shown as it is", [&] { label->setShowAccelerator(false); }},
    };
    for (const auto &c : changes) {
        // This call also makes the label measure itself before the change, so a size kept by
        // mistake would turn up in the checks below.
        const QSize before = label->textSize();
        c.apply();
        // With the accelerator switched off the & is an ordinary character that takes up room, so
        // the expected size is measured without the mnemonic flag.
        const QSize expected = c.change == std::string_view("the accelerator shown as it is")
                                   ? label->fontMetrics().size(0, label->caption())
                                   : measured();
        // Makes sure that the change has an effect on the size at all; if it had none, an outdated
        // size would pass the comparison that follows.
        EXPECT_NE(label->textSize(), before) << c.change;
        EXPECT_EQ(label->textSize(), expected) << c.change;
    }
}

} // namespace
} // namespace anketer::testing
