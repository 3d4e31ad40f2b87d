#pragma once
// The about box: one picture of our own with the product name, the version line and an OK button.
#include <QDialog>
#include <QImage>

#include "ProductVersion.h"

class QLabel;
class QPushButton;

namespace pa {

// The version line the box shows.
inline constexpr const char* kVersionLine = "Version " PA_PRODUCT_VERSION;

class TAboutForm : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutForm(QWidget* parent = nullptr);

  private slots:
    void suiButton1Click();

  private:
    void FormCreate();

    QLabel* imageAbout_ = nullptr;
    QLabel* labelVersion_ = nullptr;
    QPushButton* suiButton1_ = nullptr;
};

// The box's 460 x 401 picture: a landscape with the product name and three small prints of it
// made by the editor's own effects.
QImage MakeAboutPicture();

}  // namespace pa
