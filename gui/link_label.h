#pragma once
// A label that acts as a link: it keeps its target in its hint text and
// reports a click (left button pressed and released over it). The hint is
// not shown as a tooltip; it serves only as the link's target.

#include <QLabel>
#include <QString>

namespace anketer {

class LinkLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString hint READ hint WRITE setHint)
public:
    explicit LinkLabel(QWidget *parent = nullptr);

    QString hint() const { return hint_; }
    void setHint(const QString &hint) { hint_ = hint; }

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString hint_;
    bool pressed_ = false;
};

} // namespace anketer
