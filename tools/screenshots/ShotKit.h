#pragma once
// What every picture-taking step shares: where pictures go, finding a control by name, letting
// the window settle, and catching a modal dialog once it is up.
#include <QApplication>
#include <QString>
#include <QWidget>
#include <functional>

namespace pa::shots {

extern QString outDir;

void Save(QWidget* widget, const char* name);
void Settle();
// Runs the event loop until `done` holds or `ms` have passed; false on time out.
bool WaitFor(const std::function<bool()>& done, int ms);

template <class T>
T* Find(QWidget* form, const char* name) {
    T* child = form->findChild<T*>(QLatin1String(name));
    if (!child) qFatal("no %s", name);
    return child;
}

// Runs `open`, which shows a modal dialog; once it is up, `act` may work it and take more pictures,
// then a picture named `name` is kept and the dialog closed (unless `act` closed it).
void ShootModal(const char* name, const std::function<void()>& open,
                const std::function<void(QWidget*)>& act = {});

}  // namespace pa::shots

namespace pa {
class TMainForm;
}

namespace pa::shots {
// The print, page setup, wallpaper, update and batch dialogs, opened from the window as a user
// opens them.
void ShootDialogs(TMainForm& form);
// The full-size view of a previewed variant, at each zoom and held on the picture as opened.
void ShootActualSize(TMainForm& form);
// The panes and a cell alone at device pixels, and the panes grown in a large window.
void ShootPanes(TMainForm& form);
}  // namespace pa::shots
