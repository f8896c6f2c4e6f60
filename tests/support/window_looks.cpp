/*
 * Gathers what looks wrong in a laid-out window as a list of texts, so that a test can expect the
 * list to be empty. looksFaults() takes the shown texts once, checks them singly, then in pairs,
 * and finally walks the toolbars. expectLooksRight() turns its list into one test failure;
 * keepPicture() works apart from both and writes a PNG.
 */
#include "tests/support/window_looks.h"

#include "tests/support/shown_texts.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace test_support {

QStringList looksFaults(const QWidget* window) {
    QStringList faults;
    const std::vector<ShownText> texts = shownTexts(window);
    for (const ShownText& t : texts) {
        if (!t.fits())
            faults << QStringLiteral("cut: ") + QString::fromStdString(t.describe());
        if (const QWidget* over = controlOver(t, window))
            faults << QStringLiteral("under %1 %2: %3")
                          .arg(QString::fromLatin1(over->metaObject()->className()),
                               over->objectName(), QString::fromStdString(t.describe()));
    }
    // j starts after i, so a pair is compared once and no text with itself: three texts give 0-1,
    // 0-2 and 1-2.
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const ShownText &a = texts[i], &b = texts[j];
            if (isLabel(a) && isLabel(b) && a.letters.intersects(b.letters))
                faults << QStringLiteral("over each other: %1 and %2")
                              .arg(QString::fromStdString(a.describe()),
                                   QString::fromStdString(b.describe()));
        }
    for (const QToolBar* bar : window->findChildren<QToolBar*>()) {
        // isVisibleTo() tells whether the bar would show if the window did, so a deliberately
        // hidden bar reports none of its buttons.
        if (!bar->isVisibleTo(window))
            continue;
        for (QAction* action : bar->actions()) {
            const QWidget* button = bar->widgetForAction(action);
            if (!button || !button->isVisibleTo(window))
                faults << QStringLiteral("folded away: %1 button %2")
                              .arg(bar->objectName(), action->objectName());
        }
    }
    return faults;
}

void expectLooksRight(const QWidget* window, const QString& view) {
    const QStringList faults = looksFaults(window);
    EXPECT_TRUE(faults.isEmpty()) << view.toStdString() << ":\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
}

bool keepPicture(QWidget* window, const QString& folder, const QString& name) {
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + folder;
    // save() makes no folders; mkpath() makes missing parents too and succeeds when the path
    // exists.
    if (!QDir().mkpath(path))
        return false;
    return window->grab().save(path + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace test_support
