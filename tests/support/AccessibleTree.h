#pragma once
// Walks what a screen reader sees of a window: every accessible object below it, with its role and
// name, so a test can find objects that would be read as unnamed fillers.

#include <QAccessible>
#include <QStringList>
#include <QWidget>

struct AccessibleEntry {
    QAccessible::Role role;
    QString name;
    QString path; // object names from the window down, for the failure message
};

QList<AccessibleEntry> accessibleTree(QWidget* window);

// The entries a screen reader would read as unnamed: controls and pictures without a name. The parts
// cells and headers of item views, read by their contents, are skipped.
QStringList unnamedAccessibles(QWidget* window);
