#pragma once

#include <QWidget>

namespace Quorix {

// The help window of the packet log's display filter: static texts only.
class TLogFilterDialog : public QWidget
{
public:
    explicit TLogFilterDialog(QWidget* parent = nullptr);
};

} // namespace Quorix
