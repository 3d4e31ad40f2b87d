#pragma once
// The wallpaper options: Center, Tile or Stretch, each with an illustration of a small picture on a
// little screen; OK takes the chosen style, Cancel or the close box takes none.
#include <QDialog>
#include <QImage>

#include "platform/Wallpaper.h"

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace pa {

class TWallpaperOptForm : public QDialog {
    Q_OBJECT
  public:
    explicit TWallpaperOptForm(QWidget* parent = nullptr);

    // True only when the dialog was closed with OK and a style chosen.
    bool WallpaperChosen() const { return wallpaperChosen_; }
    // Tested in the buttons' order: Center, else Tile, else Stretch.
    platform::WallpaperStyle ChosenStyle() const;

  public slots:
    void suitempRadioButtonCenterClick();
    void suitempRadioButtonTileClick();
    void suitempRadioButtonStretchClick();
    void suitempBitBtnOKClick();
    void suitempBitBtnCancelClick();

  private:
    void FormCreate();
    void ShowIllustration(QLabel* shown);

    QRadioButton* radioButtonCenter_ = nullptr;
    QRadioButton* radioButtonTile_ = nullptr;
    QRadioButton* radioButtonStretch_ = nullptr;
    QLabel* imageCenter_ = nullptr;
    QLabel* imageTile_ = nullptr;
    QLabel* imageStretch_ = nullptr;
    QFrame* bevel_ = nullptr;
    QPushButton* bitBtnOK_ = nullptr;
    QPushButton* bitBtnCancel_ = nullptr;
    bool wallpaperChosen_ = false;
};

// The 178 x 160 illustration of a style: a small picture laid on a little screen that way.
QImage MakeWallpaperIllustration(platform::WallpaperStyle style);

}  // namespace pa
