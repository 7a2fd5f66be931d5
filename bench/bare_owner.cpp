/*
 * Builds one component per catalogue entry and finds them again by name.
 */
#include "bench/bare_owner.h"

#include "model/catalogue.h"

namespace anketer::bench {

// The kind is worked out from the member, since the className parameter has already been moved
// from.
BareComponent::BareComponent(QByteArray name, QByteArray className, qint32 tag)
    : m_name(std::move(name)), m_className(std::move(className)), m_tag(tag),
      m_kind(kindOfClass(m_className))
{
}

BareOwner::BareOwner()
{
    for (const CatalogueEntry &entry : catalogue())
        m_components.push_back(
            std::make_unique<BareComponent>(entry.name, className(entry.kind), entry.tag));
}

Component *BareOwner::findComponent(QByteArrayView name)
{
    // The index fits m_components because the constructor appended in catalogue order.
    const int index = indexOf(name);
    return index < 0 ? nullptr : m_components[size_t(index)].get();
}

} // namespace anketer::bench
