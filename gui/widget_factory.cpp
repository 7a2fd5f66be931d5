/*
 * Turns the catalogue table into live Qt objects. buildComponents walks the table by index and
 * hands each wanted entry to a Factory, whose create switches on the entry's kind, makes the
 * object and then gives widgets their place, font, hint and focus rules. Each result, or nullptr
 * for an entry not built, is remembered under its index, which is how later entries find the
 * container they belong in. The table order therefore matters: a container, and the menu bar with
 * its menus, has to come before its contents. Texts and limits come from the catalogue, while
 * label captions, drop-down items and number ranges come from the questionnaire.
 */
#include "gui/widget_factory.h"

#include "gui/announcement.h"
#include "gui/bevel.h"
#include "gui/button_captions.h"
#include "gui/caption_label.h"
#include "gui/date_picker.h"
#include "gui/dialogs.h"
#include "gui/drop_down_list.h"
#include "gui/drop_down_list_style.h"
#include "gui/group_box.h"
#include "gui/labeled_edit.h"
#include "gui/list_model.h"
#include "gui/list_view.h"
#include "gui/page_control.h"
#include "gui/spin_edit.h"
#include "gui/text_input.h"
#include "gui/title_strip.h"
#include "gui/wheel_guard.h"
#include "gui/window_metrics.h"
#include "model/catalogue.h"
#include "model/component_name.h"
#include "model/field.h"
#include "model/questionnaire.h"
#include "resources/pictures.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <string_view>

namespace anketer {

namespace {

// In milliseconds, as QTimer counts: four ticks a second.
constexpr int TimerInterval = 250;
// In layout pixels, so it goes through scaled() before use: at a layout scale of 1.25 the icon is
// 20 pixels a side.
constexpr int PictureSize = 16;

QString textOf(const CatalogueEntry &entry)
{
    return entry.text ? QString::fromUtf8(entry.text) : QString();
}

// The catalogue names keys in English ("Ctrl+S"), whatever the translation
// of the key names that Qt's texts are shown in.
QKeySequence shortcutOf(const CatalogueEntry &entry)
{
    return entry.shortcut
               ? QKeySequence(QString::fromLatin1(entry.shortcut), QKeySequence::PortableText)
               : QKeySequence();
}

// A negative value in any of the four means that the layout gives no place; zero is a valid value.
bool hasGeometry(const CatalogueEntry &entry)
{
    return entry.left >= 0 && entry.top >= 0 && entry.width >= 0 && entry.height >= 0;
}

// A label is as wide as its text, at least as wide as the layout gives it
// (a wider face than the layout's font must not cut the text off); the trips
// notice keeps its area and wraps within it.
void fitLabel(CaptionLabel *label, const CatalogueEntry &entry)
{
    // Leaves the geometry that place has already set.
    if (std::string_view(entry.name) == "Label3"_component)
        return;
    // A negative width counts as 0, so the text alone decides. At a scale of 1.25 a layout width
    // of 50 becomes 63: a text 80 wide gets 80, one 40 wide keeps 63.
    const int width =
        std::max(entry.width >= 0 ? scaled(entry.width) : 0, label->textSize().width());
    label->setGeometry(scaled(entry.left), scaled(entry.top), width, scaled(entry.height));
}

// Lives for one buildComponents call and owns nothing it makes: the objects belong to their Qt
// parents. remember has to be called once for every index, built or not, or the positions in
// m_objects no longer match the catalogue's.
class Factory {
public:
    Factory(QMainWindow &window, QWidget &client, Questionnaire &questionnaire)
        : m_window(window), m_client(client), m_questionnaire(questionnaire)
    {
    }

    QObject *create(const CatalogueEntry &entry, int index);

private:
    // The container's widget, made before its contents; the client area for the window.
    QObject *containerObject(const CatalogueEntry &entry) const
    {
        // The index is the entry's distance from the start of the table, so entry must be a
        // reference into catalogue() itself; a copy of an entry would give a meaningless index.
        const int container = containerOf(int(&entry - catalogue().data()));
        return container >= 0 ? m_objects[std::size_t(container)] : nullptr;
    }
    QWidget *parentWidget(const CatalogueEntry &entry) const
    {
        // The cast gives nullptr where the container is not built or is not a widget.
        return entry.container ? qobject_cast<QWidget *>(containerObject(entry)) : &m_client;
    }
    void place(QWidget *widget, const CatalogueEntry &entry) const;

    QWidget *bitButton(const CatalogueEntry &entry);
    QWidget *label(const CatalogueEntry &entry);
    QWidget *labeledEdit(const CatalogueEntry &entry, int index);
    QWidget *listView(const CatalogueEntry &entry, int index);
    QObject *menuItem(const CatalogueEntry &entry);

    QMainWindow &m_window;
    QWidget &m_client;
    Questionnaire &m_questionnaire;
    std::vector<QObject *> m_objects; // those made so far, in component order
    QMenuBar *m_menuBar = nullptr;
    QHash<QObject *, QMenu *> m_menus; // by the menu's own action

public:
    void remember(QObject *object) { m_objects.push_back(object); }
};

// Applies what the catalogue says of any widget, whatever its kind. create calls it before the
// steps for single kinds, which build on the geometry and the font set here.
void Factory::place(QWidget *widget, const CatalogueEntry &entry) const
{
    if (hasGeometry(entry))
        widget->setGeometry(scaledRect(entry.left, entry.top, entry.width, entry.height));
    // An entry that is bold but names no size gets 11 layout pixels; one with neither keeps the
    // font it has. At a scale of 1.5 those 11 pixels become 17 (16.5 rounded up).
    if (entry.fontPixels > 0 || entry.bold)
        widget->setFont(layoutFont(entry.fontPixels > 0 ? entry.fontPixels : 11, entry.bold));
    if (entry.hint)
        widget->setToolTip(QString::fromUtf8(entry.hint));
    // A control's place in the Tab order decides whether Tab reaches it; one
    // outside the pages takes the focus by a click only.
    if (widget->focusPolicy() != Qt::NoFocus && entry.tabOrder < 0)
        widget->setFocusPolicy(Qt::ClickFocus);
    // Date boxes, drop-down lists and number boxes turn with the wheel only
    // while they have the focus.
    if (qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QComboBox *>(widget))
        WheelGuard::guard(widget);
}

QWidget *Factory::bitButton(const CatalogueEntry &entry)
{
    auto *button = new QPushButton(parentWidget(entry));
    // The picture follows from the end of the button's name, so renaming a button in the catalogue
    // can change or lose its icon.
    button->setIcon(buttonPicture(pictureOfButton(entry.name)));
    button->setIconSize(QSize(scaled(PictureSize), scaled(PictureSize)));
    // A focused button clicks on Enter as well as on Space, as buttons do on
    // the platform the questionnaire comes from; none is the window's default.
    button->setAutoDefault(true);
    return button;
}

QWidget *Factory::label(const CatalogueEntry &entry)
{
    // The caption is read from the questionnaire's field of the same name, not from the entry's
    // text.
    auto *label =
        new CaptionLabel(m_questionnaire.field(entry.name).caption(), parentWidget(entry));
    const std::string_view name(entry.name);
    if (name == "lbFullName"_component)
        label->setShowAccelerator(false);
    if (name == "Label3"_component)
        label->setWordWrap(true);
    return label;
}

// Ties the edit to its questionnaire field through the validator. A limit of 0 or less in the
// entry means no limit, since the validator checks the length only against a positive one.
QWidget *Factory::labeledEdit(const CatalogueEntry &entry, int index)
{
    auto *edit = new LabeledEdit(textOf(entry), entry.labelPosition, parentWidget(entry));
    // The limit applies to typing only: the validator keeps a longer text that
    // a file gave the field, where Qt's own maximum length would cut it.
    auto *validator = new StorableTextValidator(entry.limit, edit);
    // The lambda below keeps this bare pointer, so the questionnaire must outlive the edit and
    // must not move its fields in memory.
    const Field *field = &m_questionnaire.component(index);
    // Read anew at each validation: the validator finds what an input added by comparing it with
    // this text, so the field must still hold the text from before the input at that moment.
    validator->setStoredText([field] { return field->text(); });
    // Capturing edit is sound because the validator is its child and goes with it.
    validator->setRefusalHandler([edit](const QString &why) { showRefusal(edit, why); });
    edit->setValidator(validator);
    return edit;
}

QWidget *Factory::listView(const CatalogueEntry &entry, int index)
{
    auto *view = new ReportListView(parentWidget(entry));
    view->setEntryModel(new EntryListModel(m_questionnaire.component(index), view));
    return view;
}

// An item directly in the menu bar becomes a menu; any other becomes an action or a separator in
// the menu that contains it. The menu bar must have been made by this same factory, as m_menuBar
// and m_menus are filled only while it builds.
QObject *Factory::menuItem(const CatalogueEntry &entry)
{
    const QString text = textOf(entry);
    QObject *container = containerObject(entry);
    if (container == m_menuBar) {
        QMenu *menu = m_menuBar->addMenu(text);
        // The menu is remembered in m_objects by its action, so its items find that action as
        // their container; this map leads from the action back to the menu they are added to.
        m_menus.insert(menu->menuAction(), menu);
        return menu->menuAction();
    }
    QMenu *menu = m_menus.value(container);
    // A text of a single dash stands for a separator line.
    QAction *action = text == u"-" ? menu->addSeparator() : menu->addAction(text);
    if (entry.shortcut)
        action->setShortcut(shortcutOf(entry));
    return action;
}

// Visual kinds set widget and share the placing steps after the switch; the others set object
// directly. A new kind must set one of the two, because the object's name is set at the end
// without a null check.
QObject *Factory::create(const CatalogueEntry &entry, int index)
{
    QObject *object = nullptr;
    QWidget *widget = nullptr;
    switch (entry.kind) {
    case Kind::StatusBar: {
        auto *bar = new QStatusBar(&m_client);
        bar->setSizeGripEnabled(false);
        widget = bar;
        break;
    }
    case Kind::Panel: {
        auto *panel = new QFrame(&m_client);
        // Only the toolbar has an edge.
        if (std::string_view(entry.name) == "pnTop"_component)
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        widget = panel;
        break;
    }
    case Kind::BitBtn:
        widget = bitButton(entry);
        break;
    case Kind::Label:
        widget = label(entry);
        break;
    case Kind::Bevel:
        widget = new Bevel(parentWidget(entry));
        break;
    case Kind::DateTimePicker: {
        auto *picker = new DatePicker(parentWidget(entry));
        // Decides how a two-digit year is read, from whether the entry allows dates in the future.
        picker->setShortYear(shortYearOf(entry));
        widget = picker;
        break;
    }
    case Kind::PageControl:
        widget = new PageControl(&m_client);
        break;
    case Kind::TabSheet: {
        // A tab sheet's container has to be the page control, made earlier; the sheet is both its
        // child and one of its pages.
        auto *pages = qobject_cast<PageControl *>(parentWidget(entry));
        widget = new QWidget(pages);
        pages->addPage(widget, textOf(entry));
        break;
    }
    case Kind::StaticText:
        widget = new TitleStrip(textOf(entry), parentWidget(entry));
        break;
    case Kind::GroupBox:
        widget = new GroupBox(textOf(entry), parentWidget(entry));
        break;
    case Kind::LabeledEdit:
        widget = labeledEdit(entry, index);
        break;
    case Kind::CheckBox: {
        auto *box = new QCheckBox(textOf(entry), parentWidget(entry));
        dropMnemonicShortcut(box);
        widget = box;
        break;
    }
    case Kind::ComboBox: {
        auto *combo = new DropDownList(parentWidget(entry));
        auto *style = new DropDownListStyle;
        // QWidget::setStyle does not take ownership, so the style is made a child of the one list
        // that uses it and is deleted with it.
        style->setParent(combo);
        combo->setStyle(style);
        combo->addItems(m_questionnaire.component(index).items());
        widget = combo;
        break;
    }
    case Kind::SpinEdit: {
        auto *spin = new SpinEdit(parentWidget(entry));
        const Field &field = m_questionnaire.component(index);
        // The range comes from the field, so that the box cannot be turned to a value outside the
        // field's limits.
        spin->setRange(field.minValue(), field.maxValue());
        widget = spin;
        break;
    }
    case Kind::ListView:
        widget = listView(entry, index);
        break;
    case Kind::MainMenu:
        m_menuBar = new QMenuBar(&m_window);
        // Kept in m_menuBar as well, since menuItem recognises the top-level menus by it.
        m_window.setMenuBar(m_menuBar);
        object = m_menuBar;
        break;
    case Kind::MenuItem:
        object = menuItem(entry);
        break;
    case Kind::Action: {
        // Parented to its container's object, but a new QAction is in no widget's action list; its
        // shortcut works only once it is added to a widget.
        auto *action = new QAction(containerObject(entry));
        action->setToolTip(QString::fromUtf8(entry.hint));
        action->setShortcut(shortcutOf(entry));
        object = action;
        break;
    }
    case Kind::OpenDialog:
        object =
            new FileDialog(FileDialog::Mode::Open, textOf(entry),
                           FileDialog::Option::HideReadOnly | FileDialog::Option::PathMustExist |
                               FileDialog::Option::FileMustExist | FileDialog::Option::EnableSizing,
                           &m_window);
        break;
    case Kind::SaveDialog:
        object =
            new FileDialog(FileDialog::Mode::Save, textOf(entry),
                           FileDialog::Option::OverwritePrompt | FileDialog::Option::HideReadOnly |
                               FileDialog::Option::EnableSizing,
                           &m_window);
        break;
    case Kind::Timer: {
        auto *timer = new QTimer(&m_window);
        // Only the interval is set here; the timer is not started.
        timer->setInterval(TimerInterval);
        object = timer;
        break;
    }
    case Kind::XPManifest:
    case Kind::ActionList:
    case Kind::Edit: // a file's kind that no row of the catalogue has
    case Kind::Other:
        // The visual-styles component and the action list hold nothing of their own.
        object = new QObject(&m_window);
        break;
    }
    if (widget) {
        // Comes before the fitting steps: fitLabel replaces the width set here with one that holds
        // the text, and the text is to be measured in the layout's font.
        place(widget, entry);
        if (auto *edit = qobject_cast<LabeledEdit *>(widget))
            edit->placeLabel();
        if (auto *label = qobject_cast<CaptionLabel *>(widget))
            fitLabel(label, entry);
        if (auto *box = qobject_cast<QCheckBox *>(widget))
            fitCaption(box);
        object = widget;
    }
    // The catalogue name becomes the Qt object name, by which findChild can look the object up.
    object->setObjectName(QString::fromLatin1(entry.name));
    return object;
}

} // namespace

// Compares the end of the name, case included, and returns the first match: "bbSaveAs" gives
// "saveas" and "bbExit" gives "close". A name with none of these endings gives nullptr. The result
// points to a string literal, so the caller never frees it.
const char *pictureOfButton(const char *buttonName)
{
    static const struct {
        std::string_view suffix;
        const char *picture;
    } pictures[] = {
        {"New", "new"},     {"Open", "open"},     {"SaveAs", "saveas"}, {"Save", "save"},
        {"About", "about"}, {"Exit", "close"},    {"Prev", "back"},     {"Next", "next"},
        {"Add", "add"},     {"Delete", "delete"}, {"Edit", "edit"},
    };
    const std::string_view name(buttonName ? buttonName : "");
    // The length test comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the suffix. For "bbNew" and "New" it is 5 - 3 = 2, and the text from position 2
    // is compared.
    for (const auto &picture : pictures)
        if (name.size() >= picture.suffix.size() &&
            name.substr(name.size() - picture.suffix.size()) == picture.suffix)
            return picture.picture;
    return nullptr;
}

// Can be called again with the same objects to build more of them. A component's container must be
// wanted in the same call or built in an earlier one, or the component finds no parent.
void buildComponents(QMainWindow &window, QWidget &client, Questionnaire &questionnaire,
                     std::vector<QObject *> &objects, const std::function<bool(int)> &wanted)
{
    Factory factory(window, client, questionnaire);
    const auto entries = catalogue();
    // On a first call this makes a nullptr place for each entry; on later calls the size is
    // already right and the built objects stay.
    objects.resize(entries.size(), nullptr);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // wanted is not asked about a component that is already built.
        if (!objects[i] && wanted(int(i)))
            objects[i] = factory.create(entries[i], int(i));
        // Unbuilt ones too, as nullptr: the factory finds containers by index.
        factory.remember(objects[i]);
    }
}

} // namespace anketer
