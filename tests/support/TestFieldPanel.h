#pragma once
// A field panel on a hidden host window, made of the given fields (code, control type) one
// below the other, for the tests of records that move to and from a header panel.
#include <QString>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"

class TestFieldPanel {
 public:
  // A new panel of these fields in this order; the former one goes.
  ControlItems* build(const std::vector<std::pair<const char*, int>>& fields) {
    host_ = std::make_unique<QWidget>();
    panel_ = std::make_unique<ControlItems>();
    panel_->SetForm(host_.get());
    int top = 300;
    for (const auto& [code, type] : fields) {
      const QString name = QString::fromUtf8(code);
      panel_->AddCtrl(type, name, name, 1200, top, 2400, 300, 0, 0, 0, 0);
      top += 300;
    }
    return panel_.get();
  }
  ControlItems* get() const { return panel_.get(); }
  ControlItem* field(const char* code) const { return panel_->GetItem(QString::fromUtf8(code)); }

 private:
  std::unique_ptr<QWidget> host_;
  std::unique_ptr<ControlItems> panel_;
};
