/*
 * Answers questions about the static component table: what contains a component, which page it is
 * on, what Tab reaches, and which caption names it. The table refers to components by name; the
 * first lookup that needs these links resolves them into indexes, in a Tree that then stays
 * unchanged. A component's index is its position in the table, and the lookups by index answer -1
 * or an empty result for one outside it.
 */
#include "model/catalogue.h"

#include "model/catalogue_table.h"
#include "model/date_text.h"
#include "model/name_index.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace anketer {

namespace {
using namespace catalogue_table;

// The containers, pages, Tab-order children and focus targets, resolved once.
struct Tree {
    NameIndex byName;
    // One place per table entry; -1 means none.
    std::vector<int> container, page, focusTarget;
    std::vector<std::vector<int>> tabChildren, tabFields;

    Tree()
        : container(std::size(Entries), -1), page(std::size(Entries), -1),
          focusTarget(std::size(Entries), -1), tabChildren(std::size(Entries)),
          tabFields(std::size(Entries))
    {
        const int count = int(std::size(Entries));
        // All names go in before any is looked up, so an entry may name a focus target that comes
        // later in the table.
        for (int i = 0; i < count; ++i)
            byName.insert(QByteArray(Entries[i].name), i);
        // Each container comes before its contents, so its page is known first.
        for (int i = 0; i < count; ++i) {
            const CatalogueEntry &entry = Entries[i];
            container[size_t(i)] = byName.find(entry.container);
            focusTarget[size_t(i)] = byName.find(entry.focusTarget);
            const int parent = container[size_t(i)];
            if (parent < 0)
                continue;
            // A tab sheet is the page of its direct contents, and deeper contents take over their
            // container's page. With a tab sheet at 4, a group box at 7 on it and an edit at 8 in
            // the box, page[7] is 4 and page[8] is copied from page[7]. A parent later in the
            // table would still hold -1 here.
            page[size_t(i)] =
                Entries[parent].kind == Kind::TabSheet ? parent : page[size_t(parent)];
            if (entry.tabOrder >= 0)
                tabChildren[size_t(parent)].push_back(i);
        }
        // A stable sort, so that components with equal Tab positions stay in table order.
        for (std::vector<int> &list : tabChildren)
            std::stable_sort(list.begin(), list.end(), [](int a, int b) {
                return Entries[a].tabOrder < Entries[b].tabOrder;
            });
        // Only after the sorting, since the flattened lists copy the order of tabChildren.
        for (int i = 0; i < count; ++i)
            if (Entries[i].kind == Kind::TabSheet)
                appendTabFields(tabFields[size_t(i)], i);
    }

    // The Tab-reached components in a container, a group box by its contents.
    void appendTabFields(std::vector<int> &fields, int container) const
    {
        // With children 5, group box 6 (holding 7 and 8) and 9, the list becomes 5, 7, 8, 9; the
        // box itself is not listed.
        for (const int child : tabChildren[size_t(container)]) {
            if (Entries[child].kind == Kind::GroupBox)
                appendTabFields(fields, child);
            else
                fields.push_back(child);
        }
    }
};

const Tree &tree()
{
    // Built on the first call, once even if threads race for it. The spans handed out below point
    // into it, so its lists must not change afterwards.
    static const Tree built;
    return built;
}

bool valid(int index)
{
    return index >= 0 && index < int(std::size(Entries));
}

} // namespace

const char *const TripsNotice = TripsNoticeText;

std::span<const CatalogueEntry> catalogue()
{
    return Entries;
}

int indexOf(QByteArrayView name)
{
    return tree().byName.find(name);
}

int containerOf(int index)
{
    return valid(index) ? tree().container[size_t(index)] : -1;
}

int pageOf(int index)
{
    return valid(index) ? tree().page[size_t(index)] : -1;
}

std::span<const int> children(int index)
{
    return valid(index) ? std::span<const int>(tree().tabChildren[size_t(index)])
                        : std::span<const int>();
}

std::span<const int> tabFieldsOf(int page)
{
    return valid(page) ? std::span<const int>(tree().tabFields[size_t(page)])
                       : std::span<const int>();
}

// A command works on the first list view in the same container as itself: a button at 20 and a
// list at 18, both in group box 15, give 18. The result is -1 for a component without a command or
// without such a list.
int listOfCommand(int index)
{
    if (!valid(index) || Entries[index].command == ListCommand::None)
        return -1;
    const int container = containerOf(index);
    for (int i = 0; i < int(std::size(Entries)); ++i)
        if (Entries[i].kind == Kind::ListView && containerOf(i) == container)
            return i;
    return -1;
}

int focusTargetOf(int index)
{
    return valid(index) ? tree().focusTarget[size_t(index)] : -1;
}

QString captionOf(int index)
{
    const char *text = valid(index) ? Entries[index].text : nullptr;
    return withoutAccelerator(QString::fromUtf8(text ? text : ""));
}

// Tries the component's own text or the label that points to it, then the caption of the group box
// directly around it.
QString labelOf(int index)
{
    // Needed for the search below as well: -1 would match the first component that has no focus
    // target.
    if (!valid(index))
        return {};
    const Kind kind = Entries[index].kind;
    if (kind == Kind::LabeledEdit || kind == Kind::CheckBox) {
        const QString own = captionOf(index);
        // Trimmed only for the test; a blank text falls through to the group box.
        if (!own.trimmed().isEmpty())
            return own;
    } else {
        const std::vector<int> &targets = tree().focusTarget;
        // Searches the links backwards: the position of the first one that leads to index is the
        // index of the label itself.
        const auto label = std::find(targets.begin(), targets.end(), index);
        if (label != targets.end())
            return captionOf(int(label - targets.begin()));
    }
    const int group = containerOf(index);
    return group >= 0 && Entries[group].kind == Kind::GroupBox ? captionOf(group) : QString();
}

std::span<const ListColumn> columns(int index)
{
    return valid(index) ? Entries[index].columns : std::span<const ListColumn>();
}

std::span<const char *const> comboItems(int index)
{
    return valid(index) ? Entries[index].items : std::span<const char *const>();
}

ShortYear shortYearOf(const CatalogueEntry &dateBox)
{
    return dateBox.notInFuture ? ShortYear::NotAfterNow : ShortYear::AroundNow;
}

ShortYear shortYearOf(const ListColumn &column)
{
    // A column takes the rule of the date box that edits it; without an editor, or with a name not
    // in the table, it gets AroundNow.
    const int editor = column.editor ? indexOf(column.editor) : -1;
    return editor < 0 ? ShortYear::AroundNow : shortYearOf(Entries[editor]);
}

QString withoutAccelerator(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the mark and keeps the character after it, so "&Save && exit" becomes "Save &
        // exit". An ampersand at the very end marks nothing and stays.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        text.append(caption[i]);
    }
    return text;
}

const QString &applicationTitle()
{
    static const QString title =
        QStringLiteral("Анкетные данные для виз в страны Шенгенского соглашения");
    return title;
}

} // namespace anketer
