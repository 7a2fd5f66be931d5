#pragma once
// The four entry lists (children, brothers and sisters, friends, earlier
// trips): Add, Edit and Delete from their entry editors, the Delete key, and
// the copy-back of a row into the editors when its selection state changes.
// The four behave alike: the catalogue's list columns drive them all, and the
// window reaches them by the list view's catalogue index.
//
// Rows hold Windows-1251 text only: dates as date texts in the current short
// date pattern, counts in decimal, check boxes as "Да"/"Нет". Copy-back parses
// them again; a failing column ends it with the earlier columns applied.

#include "model/field.h"

#include <QtCore/qnamespace.h>
#include <QtGlobal>

#include <array>
#include <optional>
#include <span>

namespace anketer {

class Questionnaire;

class EntryLists final {
public:
    // Looks up the lists and their editors; one EntryLists per questionnaire,
    // which calls listChanged on each change of a list's row.
    explicit EntryLists(Questionnaire &questionnaire);
    EntryLists(const EntryLists &) = delete;
    EntryLists &operator=(const EntryLists &) = delete;

    // The key handlers take Qt key codes (QKeyEvent::key()). Only Qt::Key_Delete
    // deletes; the modifiers are not looked at.
    static bool isDeleteKey(int key) { return key == Qt::Key_Delete; }

    // A button's command (Add, Delete, Edit) and a key on the list view at
    // that catalogue index.
    void run(int list, ListCommand command);
    void keyDown(int list, int key, Qt::KeyboardModifiers shift = {});

    // The change handler of whichever list raised it: a row whose state changed
    // is copied back into the list's editors.
    void listChanged(Field &list, qsizetype row, ItemChange change);

private:
    static constexpr int ListCount = 4; // children, brothers and sisters, friends, trips
    static constexpr int MaxColumns = 6;

    // A list with its columns and components, resolved from the catalogue.
    struct BoundList {
        std::span<const ListColumn> columns;
        bool nameCheck = false; // column 0 must hold more than blanks and control characters
        Field *list = nullptr;
        Field *firstEditor = nullptr;
        std::array<Field *, MaxColumns> editors{}; // by column; column 0 is the caption
    };

    BoundList &boundList(int list);

    void add(const BoundList &bound);
    void edit(const BoundList &bound);
    void remove(const BoundList &bound);
    void keyDown(const BoundList &bound, int key);
    void copyBack(const BoundList &bound, Field &list, qsizetype row, ItemChange change);

    std::optional<ListRow> rowFromEditors(const BoundList &bound) const;
    QByteArray columnText(const BoundList &bound, int column) const;
    void applyColumn(const BoundList &bound, int column, const QByteArray &text);

    Questionnaire &m_questionnaire;
    std::array<BoundList, ListCount> m_lists;
};

} // namespace anketer
