#include "gui/accessibility.h"

#include "gui/accessible_interfaces.h"
#include "gui/announcement.h"
#include "gui/caption_label.h"
#include "gui/page_control.h"
#include "model/catalogue.h"
#include "model/component_name.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QToolButton>

#include <algorithm>
#include <string_view>
#include <utility>

namespace anketer {

namespace {

const CatalogueEntry *entryAt(int index)
{
    return index < 0 ? nullptr : &catalogue()[std::size_t(index)];
}

int indexOfEntry(const CatalogueEntry &entry)
{
    return int(&entry - catalogue().data());
}

const CatalogueEntry *containerEntry(const CatalogueEntry &entry)
{
    return entryAt(containerOf(indexOfEntry(entry)));
}

bool isKind(const CatalogueEntry *entry, Kind kind)
{
    return entry && entry->kind == kind;
}

QString textOf(const CatalogueEntry *entry)
{
    return entry && entry->text ? QString::fromUtf8(entry->text) : QString();
}

// The page holding a component, numbered from 0; -1 for one outside the pages.
int pageNumberOf(const CatalogueEntry &entry)
{
    const int page = pageOf(indexOfEntry(entry));
    if (page < 0)
        return -1;
    const auto entries = catalogue();
    return int(std::count_if(entries.begin(), entries.begin() + page, [](const CatalogueEntry &e) {
        return e.kind == Kind::TabSheet;
    }));
}

// Where a label repeats on one page, the person it belongs to tells the
// fields apart; a field of no person is told apart by its group.
constexpr struct {
    std::string_view namePart;
    const char *person;
} Persons[] = {
    {"Partner", "Супруг(а)"}, {"Child", "Ребенок"}, {"Brother", "Брат или сестра"},
    {"Father", "Отец"},       {"Mother", "Мать"},   {"Friend", "Коллега или друг"},
};

QString qualifierOf(const CatalogueEntry &field)
{
    for (const auto &person : Persons)
        if (std::string_view(field.name).find(person.namePart) != std::string_view::npos)
            return QString::fromUtf8(person.person);
    const CatalogueEntry *container = containerEntry(field);
    return isKind(container, Kind::GroupBox) ? withoutAccelerator(textOf(container))
                                                      : QString();
}

// A button is called by its catalogue row's accessible name (an entry list's
// buttons name their command and list), or else by its hint.
QString buttonName(const CatalogueEntry &button)
{
    if (button.accessibleName)
        return QString::fromUtf8(button.accessibleName);
    return button.hint ? QString::fromUtf8(button.hint) : QString();
}

// A list is called by its group's caption, or by its page's title where it
// sits on the page itself.
QString listName(const CatalogueEntry &list)
{
    const CatalogueEntry *container = containerEntry(list);
    if (isKind(container, Kind::GroupBox))
        return withoutAccelerator(textOf(container));
    for (const CatalogueEntry &title : catalogue())
        if (isKind(&title, Kind::StaticText) && containerEntry(title) == container)
            return textOf(&title);
    return {};
}

bool isLabelled(const CatalogueEntry &entry)
{
    switch (entry.kind) {
    case Kind::LabeledEdit:
    case Kind::DateTimePicker:
    case Kind::SpinEdit:
    case Kind::ComboBox:
    case Kind::CheckBox:
        return true;
    default:
        return false;
    }
}

// The check boxes that make a field available, and the fields.
constexpr struct {
    const char *box;
    const char *field;
} Switches[] = {
    {"chbxArmy"_component, "lbedArmy"_component},
    {"chbxFatherDead"_component, "dtpFatherDeathday"_component},
    {"chbxMotherDead"_component, "dtpMotherDeathday"_component},
};

// A check box says which field it makes available, is its controller (Qt
// reports as controlled what the box's toggled signal reaches), and tells,
// when the user ticks or clears it, whether that field is available now.
void relateSwitch(QCheckBox *box, QWidget *field, const QString &fieldName)
{
    box->setAccessibleDescription(
        QStringLiteral("Отметка делает доступным поле «%1»").arg(fieldName));
    QObject::connect(box, &QCheckBox::toggled, field, [] {});
    QObject::connect(box, &QCheckBox::clicked, field, [box, field, fieldName] {
        // Once the field's rule has run.
        QMetaObject::invokeMethod(
            field,
            [box, field, fieldName] {
                announce(box, field->isEnabled()
                                  ? QStringLiteral("Поле «%1» доступно").arg(fieldName)
                                  : QStringLiteral("Поле «%1» недоступно").arg(fieldName));
            },
            Qt::QueuedConnection);
    });
}

QString lowerFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toLower();
    return text;
}

} // namespace

std::vector<QString> accessibleNames()
{
    const auto entries = catalogue();
    std::vector<QString> names(entries.size());
    // A label shared by two fields of one page is qualified on both.
    QHash<std::pair<int, QString>, int> uses;
    std::vector<std::pair<int, QString>> labels(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!isLabelled(entries[i]))
            continue;
        labels[i] = {pageNumberOf(entries[i]), labelOf(int(i))};
        ++uses[labels[i]];
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CatalogueEntry &entry = entries[i];
        if (entry.kind == Kind::BitBtn)
            names[i] = buttonName(entry);
        else if (entry.kind == Kind::ListView)
            names[i] = listName(entry);
        else if (isLabelled(entry))
            names[i] = uses.value(labels[i]) > 1 ? qualifierOf(entry) + QStringLiteral(": ") +
                                                       lowerFirst(labels[i].second)
                                                 : labels[i].second;
    }
    return names;
}

void describeForScreenReaders(const std::vector<QObject *> &components, const PageControl &pages)
{
    installAccessibleInterfaces();
    const auto entries = catalogue();
    const std::vector<QString> names = accessibleNames();
    for (std::size_t i = 0; i < components.size() && i < entries.size(); ++i) {
        auto *widget = qobject_cast<QWidget *>(components[i]);
        if (!widget || widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (!names[i].isEmpty())
            widget->setAccessibleName(names[i]);
        if (entries[i].hint)
            widget->setAccessibleDescription(QString::fromUtf8(entries[i].hint));
    }

    // The notice at the top of the trips' page (which countries, how to
    // enter them) is read with the page's first field, where the focus lands
    // when the page opens.
    if (const int first = indexOf("dtpVisaStart"_component);
        first >= 0 && std::size_t(first) < components.size())
        if (auto *field = qobject_cast<QWidget *>(components[std::size_t(first)]))
            field->setAccessibleDescription(QString::fromUtf8(TripsNotice).simplified());

    for (const auto &pair : Switches) {
        const auto at = [&](const char *name) {
            const int index = indexOf(name);
            return index >= 0 && std::size_t(index) < components.size()
                       ? components[std::size_t(index)]
                       : nullptr;
        };
        auto *box = qobject_cast<QCheckBox *>(at(pair.box));
        auto *field = qobject_cast<QWidget *>(at(pair.field));
        if (box && field)
            relateSwitch(box, field, names[std::size_t(indexOf(pair.field))]);
    }

    // A drop-down list's text is the item chosen, selected as a whole: a
    // screen reader reads a new choice as that text coming in selected. It
    // is told as the new text's arrival only: told as the old text's removal
    // too, it would be read as "selection deleted" first.
    for (QObject *component : components) {
        auto *list = qobject_cast<QComboBox *>(component);
        if (!list)
            continue;
        QObject::connect(list, &QComboBox::currentTextChanged, list, [list](const QString &chosen) {
            if (chosen.isEmpty())
                return;
            QAccessibleTextInsertEvent event(list, 0, chosen);
            QAccessible::updateAccessibility(&event);
        });
    }

    // The tab of the page shown is the selected one.
    for (int i = 0; i < pages.count(); ++i) {
        QToolButton *tab = pages.tabButton(i);
        QObject::connect(tab, &QToolButton::toggled, tab, [tab] {
            QAccessible::State changed;
            changed.selected = true;
            QAccessibleStateChangeEvent event(tab, changed);
            QAccessible::updateAccessibility(&event);
        });
    }
}

} // namespace anketer
