#pragma once
// A label that acts as a link: it keeps its target in its hint text and
// reports a click (left button pressed and released over it). The hint is
// not shown as a tooltip; it serves only as the link's target. Tab reaches
// it, a focus frame shows it has the keys, and Enter or Space follows it as
// a click does.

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
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString hint_;
    bool pressed_ = false;
};

} // namespace anketer
