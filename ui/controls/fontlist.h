#pragma once

#include <QComboBox>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class QPainter;

namespace quelvara {

// The font family list: a drop-down list without edit field whose entries, and its closed
// selection field, show each face in itself.
class FontList : public QComboBox {
    Q_OBJECT

public:
    explicit FontList(QWidget* parent = nullptr);

    // Height of the entries and of the selection field.
    void setEntryHeight(int pixels);
    int entryHeight() const { return itemHeight; }
    // The platform's height of an entry in the list's font.
    int defaultEntryHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int itemHeight;
};

// One entry to draw: its index (-1: none), rectangle and state.
struct FontItemRequest {
    int index = -1;
    QRect rect;
    bool selected = false;
    bool selectionField = false; // the closed list's field, not an entry of the open list
};

// Each family once by its plain name: "Nimbus Sans [URW ]" and "Nimbus Sans [UKWN]" are
// "Nimbus Sans", which draws from the foundry the toolkit prefers. The order is kept.
QStringList plainFamilies(const QStringList& reported);

// Every family the platform reports, by plain name, plus the Windows faces whose substitute is
// installed.
QStringList fontFamilies();

// Empties the list and adds the families, sorted case-insensitively.
void fillFontList(QComboBox& list, QStringList families);
void fillFontList(QComboBox& list); // with fontFamilies()

// Paints one entry in its own face at 12 points: highlight colours for the selected entry of
// the open list, window colours otherwise; a focus rectangle around a selected one.
void drawFontItem(const QComboBox& list, QPainter& painter, const FontItemRequest& item);

// The face at `points` (character height, leading not counted) at the screen's dpi; weight 0 is
// the normal weight. None for an empty face.
std::optional<QFont> makeFaceFont(const QString& face, int points, int weight, bool italic,
                                  bool underline);

} // namespace quelvara
