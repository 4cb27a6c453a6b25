#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace Quorix {

// The program-update panel's small round shape in the colour of the check's outcome.
class TStatusShape : public QWidget
{
    Q_OBJECT
public:
    explicit TStatusShape(QWidget* parent = nullptr);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& value);
    QSize sizeHint() const override { return {12, 12}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FColor;
};

// A turning arc shown while the version check runs; it turns only while shown.
class TBusySpinner : public QWidget
{
    Q_OBJECT
public:
    explicit TBusySpinner(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer FTimer;
    int FAngle = 0;
};

} // namespace Quorix
