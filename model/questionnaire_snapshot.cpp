/*
 * Copies the components tagged DocumentTag out of a questionnaire, in their order there, into
 * values that act as a ComponentOwner themselves, so SaveComponents can make the bytes later
 * without going back to the questionnaire.
 */
#include "model/questionnaire_snapshot.h"

#include "model/questionnaire.h"
#include "store/component_store.h"
#include "store/streams.h"

namespace anketer {

QuestionnaireSnapshot::QuestionnaireSnapshot(const Questionnaire &questionnaire)
{
    const int count = questionnaire.componentCount();
    // The full count is an upper bound, as components with other tags are skipped below, so no
    // emplace_back has to move values already taken.
    m_components.reserve(std::size_t(count));
    for (int index = 0; index < count; ++index) {
        const Field &field = questionnaire.component(index);
        // Only what Save writes is kept: the other components are never read.
        if (field.tag() != DocumentTag)
            continue;
        Value &value = m_components.emplace_back();
        value.m_name = field.name();
        value.m_className = field.className();
        value.m_tag = field.tag();
        value.m_kind = field.kind();
        value.m_text = field.textBytes();
        value.m_date = field.date();
        value.m_spin = field.spinValue();
        value.m_checked = field.checked();
        value.m_itemIndex = field.itemIndex();
        value.m_rows = field.listRows();
    }
}

QByteArray QuestionnaireSnapshot::saveBytes()
{
    MemoryOutStream out;
    SaveComponents(*this, DocumentTag, out);
    return out.takeBytes();
}

Component *QuestionnaireSnapshot::findComponent(QByteArrayView name)
{
    // An empty name finds nothing, even if a kept component's own name is empty.
    if (name.isEmpty())
        return nullptr;
    for (Value &value : m_components)
        if (asciiEqualsIgnoreCase(value.m_name, name))
            return &value;
    return nullptr;
}

} // namespace anketer
