#pragma once
// The splash window shown while the system initialises at start-up.
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

class frmSplash : public QWidget {
  Q_OBJECT

 public:
  explicit frmSplash(QWidget* parent = nullptr);

  // The title label's text and font size for an application title, with every width in twips
  // as measured by `widthTwips` (the window's own font). fontSize 0 keeps the design size.
  struct TitleFit {
    QString text;
    int fontSize = 0;
  };
  static TitleFit FitTitle(const QString& appTitle, const QString& brandCorp,
                           const QString& softCaption,
                           const std::function<int(const QString&)>& widthTwips);

  // Controls (object names as designed).
  QLabel* imgSplash = nullptr;
  QLabel* lblTilte = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblStatus = nullptr;
  QLabel* lblLog[2] = {};
  QLabel* imgLogin[2] = {};
  QLabel* picSplash = nullptr;

  // The design font size of the title label.
  static constexpr int kDesignTitleSize = 24;

 private:
  void Form_Load();
};
