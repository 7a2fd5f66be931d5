#include "model/questionnaire.h"

#include "model/component_name.h"
#include "model/entry_lists.h"
#include "store/component_store.h"
#include "store/errors.h"
#include "store/streams.h"

#include <algorithm>
#include <exception>

namespace anketer {

namespace {

// Without a window every question is answered Yes and the focus goes nowhere.
class HeadlessUserInterface final : public UserInterface {
public:
    bool askYesNo(const QString &, const QString &) override { return true; }
    void setFocusTo(Field &) override {}
};

// The components whose events the model handles, by their place in component order.
struct EventSources {
    int army = indexOf("chbxArmy"_component);
    int fatherDead = indexOf("chbxFatherDead"_component);
    int motherDead = indexOf("chbxMotherDead"_component);
    int surname = indexOf("lbedSurname"_component);
    int name = indexOf("lbedName"_component);
    int patronymic = indexOf("lbedPatronymic"_component);
};

const EventSources &eventSources()
{
    static const EventSources sources;
    return sources;
}

} // namespace

Questionnaire::Questionnaire() : m_headlessUi(std::make_unique<HeadlessUserInterface>())
{
    const auto entries = catalogue();
    m_fields.reserve(entries.size());
    FieldEvents &events = *this;
    for (std::size_t i = 0; i < entries.size(); ++i)
        m_fields.push_back(std::make_unique<Field>(events, entries[i], int(i)));
    m_entryLists = std::make_unique<EntryLists>(*this);
    newQuestionnaire();
}

Questionnaire::~Questionnaire()
{
    m_entryLists.reset();
}

int Questionnaire::componentCount() const
{
    return int(m_fields.size());
}

Field &Questionnaire::component(int index)
{
    return *m_fields.at(std::size_t(index));
}

const Field &Questionnaire::component(int index) const
{
    return *m_fields.at(std::size_t(index));
}

Field *Questionnaire::findComponent(QByteArrayView name)
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : m_fields[std::size_t(index)].get();
}

Field &Questionnaire::field(QByteArrayView name)
{
    return const_cast<Field &>(std::as_const(*this).field(name));
}

const Field &Questionnaire::field(QByteArrayView name) const
{
    const int index = indexOf(name);
    if (index < 0)
        throw EComponentError(QStringLiteral("Компонент %1 не найден")
                                  .arg(QString::fromLatin1(name.data(), name.size())));
    return *m_fields[std::size_t(index)];
}

void Questionnaire::addObserver(FieldObserver *observer)
{
    if (observer &&
        std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Questionnaire::removeObserver(FieldObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

void Questionnaire::setUserInterface(UserInterface *ui)
{
    m_ui = ui;
}

UserInterface &Questionnaire::ui()
{
    return m_ui ? *m_ui : *m_headlessUi;
}

void Questionnaire::newQuestionnaire()
{
    ClearComponents(*this, DocumentTag);
    ClearComponents(*this, EntryEditorTag);
    field("cbxFamilyStatus"_component).setItemIndex(0);
    // The boxes may not have changed, so the rules run once more each.
    chbxArmyClick();
    chbxFatherDeadClick();
    chbxMotherDeadClick();
}

qint64 Questionnaire::openBytes(QByteArrayView bytes, QByteArray *saved)
{
    // A damaged file is refused by the check before anything is built. The
    // content is then built aside, so that running out of memory half-way
    // leaves this questionnaire exactly as it was.
    Questionnaire loaded;
    MemoryInStream check(bytes);
    const qint64 records = CheckComponents(loaded, DocumentTag, check);
    // The header ends as if New and the load ran here: New clears the names
    // this questionnaire holds, each clearing showing the names anew, and the
    // load shows the file's names. With no name either side it keeps its text.
    loaded.field("lbFullName"_component).setCaption(field("lbFullName"_component).caption());
    const EventSources &s = eventSources();
    if (!component(s.surname).text().isEmpty() || !component(s.name).text().isEmpty() ||
        !component(s.patronymic).text().isEmpty())
        loaded.lbedSurnameChange();
    {
        BulkUpdate bulk(loaded);
        MemoryInStream in(bytes);
        LoadComponents(loaded, DocumentTag, in);
    }
    if (saved)
        *saved = loaded.saveBytes();
    takeContentOf(loaded);
    return records;
}

void Questionnaire::takeContentOf(Questionnaire &loaded)
{
    const auto forEachList = [this](auto &&f) {
        for (const std::unique_ptr<Field> &field : m_fields)
            if (field->kind() == Kind::ListView)
                f(*field);
    };
    forEachList(
        [this](Field &list) { notify([&](FieldObserver &o) { o.rowsAboutToBeReset(list); }); });
    swapContent(loaded);
    try {
        // Every view hears every reset end, also after one could not follow:
        // a reset begun and never ended would leave it waiting for good.
        std::exception_ptr failure;
        forEachList([&](Field &list) {
            notify([&](FieldObserver &o) {
                try {
                    o.rowsReset(list);
                } catch (...) {
                    if (!failure)
                        failure = std::current_exception();
                }
            });
        });
        if (failure)
            std::rethrow_exception(failure);
        showChangesFrom(loaded);
    } catch (...) {
        // The views could not follow (memory again): the old content comes back,
        // so that nothing shows or saves a questionnaire the window does not show.
        swapContent(loaded);
        try {
            forEachList([this](Field &list) {
                notify([&](FieldObserver &o) { o.rowsAboutToBeReset(list); });
                notify([&](FieldObserver &o) { o.rowsReset(list); });
            });
            showChangesFrom(loaded);
        } catch (...) {
        }
        throw;
    }
}

void Questionnaire::swapContent(Questionnaire &other) noexcept
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->swapContent(*other.m_fields[i]);
}

void Questionnaire::showChangesFrom(const Questionnaire &other)
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->showChangesFrom(*other.m_fields[i]);
}

QByteArray Questionnaire::saveBytes()
{
    MemoryOutStream out;
    SaveComponents(*this, DocumentTag, out);
    return out.takeBytes();
}

void Questionnaire::chbxArmyClick()
{
    field("lbedArmy"_component).setEnabled(field("chbxArmy"_component).checked());
}

void Questionnaire::chbxFatherDeadClick()
{
    field("dtpFatherDeathday"_component).setEnabled(field("chbxFatherDead"_component).checked());
}

void Questionnaire::chbxMotherDeadClick()
{
    field("dtpMotherDeathday"_component).setEnabled(field("chbxMotherDead"_component).checked());
}

void Questionnaire::lbedSurnameChange()
{
    const EventSources &s = eventSources();
    const QString caption = component(s.surname).text() + u' ' + component(s.name).text() + u' ' +
                            component(s.patronymic).text();
    field("lbFullName"_component).setCaption(caption);
}

void Questionnaire::fieldTextChanged(Field &field)
{
    notify([&](FieldObserver &o) { o.valueChanged(field); });
    const EventSources &s = eventSources();
    const int index = field.index();
    if (index == s.surname || index == s.name || index == s.patronymic)
        lbedSurnameChange();
}

void Questionnaire::fieldClicked(Field &field)
{
    notify([&](FieldObserver &o) { o.valueChanged(field); });
    const EventSources &s = eventSources();
    const int index = field.index();
    if (index == s.army)
        chbxArmyClick();
    else if (index == s.fatherDead)
        chbxFatherDeadClick();
    else if (index == s.motherDead)
        chbxMotherDeadClick();
}

void Questionnaire::fieldValueChanged(Field &field)
{
    notify([&](FieldObserver &o) { o.valueChanged(field); });
}

void Questionnaire::listItemChanged(Field &list, qsizetype row, ItemChange change)
{
    if (m_listChangeHook)
        m_listChangeHook(list, row, change);
    else if (m_entryLists)
        m_entryLists->listChanged(list, row, change);
}

void Questionnaire::addDirtyList(Field &list)
{
    m_lastMarked = &list;
    if (std::find(m_dirtyLists.begin(), m_dirtyLists.end(), &list) == m_dirtyLists.end())
        m_dirtyLists.push_back(&list);
}

Questionnaire::BulkUpdate::BulkUpdate(Questionnaire &q) : m_q(q)
{
    ++m_q.m_bulkDepth;
}

Questionnaire::BulkUpdate::~BulkUpdate()
{
    m_q.endBulkUpdate();
}

void Questionnaire::endBulkUpdate()
{
    if (--m_bulkDepth > 0)
        return;
    // Taken first: a view that reads the rows during its reset marks nothing new.
    const std::vector<Field *> dirty = std::exchange(m_dirtyLists, {});
    m_lastMarked = nullptr;
    for (Field *list : dirty) {
        notify([&](FieldObserver &o) { o.rowsAboutToBeReset(*list); });
        notify([&](FieldObserver &o) { o.rowsReset(*list); });
    }
}

} // namespace anketer
