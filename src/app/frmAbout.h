#pragma once
// The about box: the application title, the version, the home page as a link and the support
// telephone numbers. Shown modally over the main window by its "关于" command.
#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);

  QLabel* lblVersion = nullptr;
  QLabel* lblUrl = nullptr;
  QLabel* lblTelePhone = nullptr;
  QLabel* lblNotice = nullptr;
  QPushButton* cmdClose = nullptr;

  // Link look: red and underlined while the mouse is over the link, black otherwise.
  bool IsLinkHot() const { return linkHot_; }
  void lblUrl_MouseMove();
  void Form_MouseMove();
  // Opens the address shown by the link (nothing when it is empty).
  void lblUrl_MouseDown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Form_Load();
  void setLinkHot(bool hot);
  bool linkHot_ = false;
};
