#pragma once
// What Save would write of a questionnaire, taken at one moment and kept
// apart from it: the saved components' values, the rows of the lists shared
// with the questionnaire rather than copied (a change there copies what it
// changes). Taking one costs a few shared references per component however
// long the lists are; its bytes can then be made on another thread while the
// questionnaire goes on changing.

#include "model/list_rows.h"
#include "store/component.h"

#include <QByteArray>

#include <vector>

namespace anketer {

class Questionnaire;

class QuestionnaireSnapshot final : public ComponentOwner {
public:
    QuestionnaireSnapshot() = default;
    explicit QuestionnaireSnapshot(const Questionnaire &questionnaire);

    // The bytes Save writes of the questionnaire as it was.
    QByteArray saveBytes();

    int componentCount() const override { return int(m_components.size()); }
    Component &component(int index) override { return m_components.at(std::size_t(index)); }
    Component *findComponent(QByteArrayView name) override;

private:
    // One saved component's value, as the questionnaire held it.
    class Value final : public Component {
    public:
        QByteArray m_name;
        QByteArray m_className;
        qint32 m_tag = 0;
        Kind m_kind = Kind::Other;
        QByteArray m_text;
        double m_date = 0;
        qint32 m_spin = 0;
        bool m_checked = false;
        qint32 m_itemIndex = -1;
        ListRows m_rows;

        QByteArray name() const override { return m_name; }
        QByteArray className() const override { return m_className; }
        qint32 tag() const override { return m_tag; }
        Kind kind() const override { return m_kind; }
        QByteArray textBytes() const override { return m_text; }
        double date() const override { return m_date; }
        qint32 spinValue() const override { return m_spin; }
        bool checked() const override { return m_checked; }
        qint32 itemIndex() const override { return m_itemIndex; }
        qsizetype rowCount() const override { return m_rows.size(); }
        qsizetype cellCount(qsizetype row) const override { return m_rows.cellCount(row); }
        QByteArrayView cell(qsizetype row, qsizetype index) const override
        {
            return m_rows.cell(row, index);
        }
    };

    std::vector<Value> m_components;
};

} // namespace anketer
