#pragma once
// The pop-up code list: a small modal chooser that drops down under a grid cell or a text box
// and offers the rows matching what the user typed. The grid engine places it, fills grdPage,
// shows it and reads the row chosen:
//
//   popBillCode pop;                   // place with move(), fill pop.grdPage
//   ShowModal(&pop);
//   if (pop.ModalResult == 1) ...the current row of pop.grdPage, by column key...
//   pop.Unload();
//
// Enter or a double click choose (1), Escape dismisses (2); both hide the window. Losing the
// focus or cmdExit unloads it, which always leaves ModalResult at 2.
#include <QDialog>

class FlexGrid;
class QPushButton;

class popBillCode : public QDialog {
  Q_OBJECT
 public:
  explicit popBillCode(QWidget* parent = nullptr);
  ~popBillCode() override;

  // VB's Unload: ModalResult := 2 and the window closes.
  void Unload();

  // 1 a row was chosen, 2 dismissed; 2 again each time the window is shown.
  qint32 ModalResult = 2;

  FlexGrid* grdPage = nullptr;
  QPushButton* cmdExit = nullptr;

 protected:
  void setVisible(bool visible) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 public slots:
  void reject() override;  // Escape

 private:
  void Form_Load();
  void Choose();
  void Dismiss();
  void HideWith(int result);

  bool loaded_ = false;
  bool hiding_ = false;
};
