// What a screen reader finds in the main window: every control in its accessibility tree has a
// name and a description; the cells name their family and variant, the slider its parameter and
// value, the panes what they show.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <set>

#include "EditorFixture.h"

namespace pa {
namespace {

class AccessibilityTest : public uitest::EditorTest {
  protected:
    struct Node {
        QAccessible::Role role;
        QString name, description;
        QObject* object;
        bool visible;
    };
    // The whole tree under the window, depth first, and the menus' items under the menu bar.
    std::vector<Node> Walk() {
        std::vector<Node> nodes;
        std::function<void(QAccessibleInterface*, int, bool)> visit = [&](QAccessibleInterface* node,
                                                                          int depth, bool inMenu) {
            if (!node || depth > 40) return;
            // The toolkit gives a menu item a name only; its longer words are its status tip, which
            // the status bar shows while the item is current.
            const auto* action = qobject_cast<const QAction*>(node->object());
            nodes.push_back({node->role(), node->text(QAccessible::Name),
                             node->role() == QAccessible::MenuItem && action
                                 ? action->statusTip()
                                 : node->text(QAccessible::Description),
                             node->object(), inMenu || !node->state().invisible});
            for (int i = 0; i < node->childCount(); ++i) visit(node->child(i), depth + 1, inMenu);
        };
        visit(QAccessible::queryAccessibleInterface(form_.get()), 0, false);
        // The menus' items, as they are when a menu opens.
        for (QMenu* menu : form_->menuBar()->findChildren<QMenu*>())
            visit(QAccessible::queryAccessibleInterface(menu), 0, true);
        return nodes;
    }
    const Node* Find(const std::vector<Node>& nodes, const char* objectName) {
        for (const Node& n : nodes)
            if (n.object && n.object->objectName() == QLatin1String(objectName)) return &n;
        return nullptr;
    }
};

// The kinds of node a user reaches and works: each needs words of its own.
bool IsControl(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::Slider:
        case QAccessible::EditableText:
        case QAccessible::ProgressBar:
        case QAccessible::MenuItem:
        case QAccessible::Graphic:
        case QAccessible::Client:
        case QAccessible::Pane:
        case QAccessible::StatusBar:
            return true;
        default:
            return false;
    }
}

TEST_F(AccessibilityTest, EveryControlHasANameAndADescription) {
    std::vector<std::string> missing;
    std::set<QAccessible::Role> roles;
    std::vector<Node> nodes;
    // Each control shows in one of these states: the slider and value box, the colour box, a
    // step applied.
    for (const auto& state : std::vector<std::function<void()>>{[&] {
                                                                    Click("ButtonArt");
                                                                    ClickCell(7);
                                                                },
                                                                [&] {
                                                                    Click("ButtonEdge");
                                                                    ClickCell(2);
                                                                },
                                                                [&] { ApplyStep("ButtonSketch", 3); }}) {
        state();
        const std::vector<Node> now = Walk();
        nodes.insert(nodes.end(), now.begin(), now.end());
    }
    for (const Node& n : nodes) {
        if (!n.visible || !IsControl(n.role)) continue;
        roles.insert(n.role);
        // The separators of a menu are items without words, and say nothing by design.
        if (n.role == QAccessible::MenuItem && n.name.isEmpty() && n.description.isEmpty()) continue;
        if (n.name.trimmed().isEmpty() || n.description.trimmed().isEmpty())
            missing.push_back((n.object ? n.object->objectName().toStdString() : std::string("?")) +
                              " role " + std::to_string(int(n.role)) + " name '" + n.name.toStdString() +
                              "'");
    }
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    EXPECT_EQ(missing, std::vector<std::string>{});
    // The walk reached the kinds of control the window has.
    for (QAccessible::Role role : {QAccessible::PushButton, QAccessible::MenuItem, QAccessible::Slider,
                                   QAccessible::EditableText, QAccessible::ComboBox})
        EXPECT_TRUE(roles.count(role)) << int(role);
}

// Each dialog the window opens says what each of its controls is too.
TEST_F(AccessibilityTest, TheDialogsSayWhatEachControlIs) {
    ApplyStep("ButtonSketch", 3);  // the batch dialog needs a step
    const struct {
        const char* command;
        int atLeast;  // controls expected
    } kDialogs[] = {{"MenuPrintPreview", 15},
                    {"ActionWallPaper", 5},
                    {"MenuAbout", 1},
                    {"MenuUpdates", 1},
                    {"MenuBatch", 12}};
    for (const auto& d : kDialogs) {
        SCOPED_TRACE(d.command);
        std::vector<std::string> missing;
        int controls = 0;
        bool ran = false;
        QTimer::singleShot(0, form_.get(), [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            ran = true;
            std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
                if (!node) return;
                if (!node->state().invisible && IsControl(node->role()) &&
                    node->role() != QAccessible::Client && node->object() != dialog) {
                    ++controls;
                    if (node->text(QAccessible::Name).trimmed().isEmpty() ||
                        node->text(QAccessible::Description).trimmed().isEmpty())
                        missing.push_back(node->object() ? node->object()->objectName().toStdString() : "?");
                }
                for (int i = 0; i < node->childCount(); ++i) visit(node->child(i));
            };
            visit(QAccessible::queryAccessibleInterface(dialog));
            dialog->reject();
        });
        Trigger(d.command);
        EXPECT_TRUE(ran);
        EXPECT_GE(controls, d.atLeast);
        EXPECT_EQ(missing, std::vector<std::string>{});
    }
}

TEST_F(AccessibilityTest, CellsSliderAndPanesSayWhatTheyShow) {
    Click("ButtonSketch");
    ClickCell(3);
    std::vector<Node> nodes = Walk();
    for (int i = 0; i < kCellCount; ++i) {
        SCOPED_TRACE(i);
        const Node* cell = Find(nodes, ("EffectCell" + std::to_string(i)).c_str());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->name, QStringLiteral("Sketch, variant %1").arg(i));
    }
    EXPECT_EQ(Find(nodes, "EffectCell3")->description,
              QStringLiteral("Shown in the preview; Apply makes it the source"));
    EXPECT_EQ(Find(nodes, "ImageScreen")->name, QStringLiteral("Source picture"));
    EXPECT_EQ(Find(nodes, "ImagePreview")->name, QStringLiteral("Preview"));

    Click("ButtonArt");
    ClickCell(7);
    Get<QSlider>("TrackBarValue")->setValue(-20);
    nodes = Walk();
    const Node* slider = Find(nodes, "TrackBarValue");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->name, QStringLiteral("Brightness"));
    EXPECT_EQ(slider->description, QStringLiteral("Brightness: -20, from -255 to 255"));
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(Get<QSlider>("TrackBarValue"));
    ASSERT_NE(node->valueInterface(), nullptr);
    EXPECT_EQ(node->valueInterface()->currentValue().toInt(), -20);
    EXPECT_EQ(Find(nodes, "EditValue")->name, QStringLiteral("Brightness"));
    EXPECT_EQ(Find(nodes, "EffectCell7")->name, QStringLiteral("Art, variant 7"));
}

}  // namespace
}  // namespace pa
