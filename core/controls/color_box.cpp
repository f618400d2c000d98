/*
 * Fills a combo box with swatches of fixed colours plus a final entry for a free choice, and
 * records the current colour in FSelected. A call to SetSelected looks the colour up among the
 * entries; a user's pick arrives through EntryActivated, which for the last entry asks the
 * process-wide choice function, and then fires OnSelect. That function has to be installed before
 * the last entry can yield a colour.
 */
#include "core/controls/color_box.h"

#include <QPainter>
#include <QPixmap>

namespace {

TColorChoice &InstalledChoice()
{
    static TColorChoice choice;
    return choice;
}

QIcon Swatch(TColor Color, QSize Size)
{
    QPixmap pixmap(Size);
    pixmap.fill(ToQColor(Color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // A one-pixel pen draws on the far edges as well, so a 24 × 12 swatch needs 23 and 11 to keep
    // the frame inside.
    painter.drawRect(0, 0, Size.width() - 1, Size.height() - 1);
    return QIcon(pixmap);
}

} // namespace

void SetColorBoxChoice(TColorChoice Choice) { InstalledChoice() = std::move(Choice); }

const std::vector<TQyvColorBox::TNamedColor> &TQyvColorBox::NamedColors()
{
    static const std::vector<TNamedColor> colors{
        {clBlack, "Black"},        {clMaroon, "Maroon"},   {clGreen, "Green"},  {clOlive, "Olive"},
        {clNavy, "Navy"},          {clPurple, "Purple"},   {clTeal, "Teal"},    {clGray, "Gray"},
        {clSilver, "Silver"},      {clRed, "Red"},         {clLime, "Lime"},    {clYellow, "Yellow"},
        {clBlue, "Blue"},          {clFuchsia, "Fuchsia"}, {clAqua, "Aqua"},    {clWhite, "White"},
        {0xC0DCC0, "Money Green"}, {0xF0CAA6, "Sky Blue"}, {0xF0FBFF, "Cream"}, {0xA4A0A0, "Medium Gray"},
    };
    return colors;
}

TQyvColorBox::TQyvColorBox(QWidget *parent) : QComboBox(parent)
{
    setIconSize(QSize(24, 12));
    for (const TNamedColor &named : NamedColors())
        addItem(Swatch(named.Color, iconSize()), QString::fromLatin1(named.Name), QVariant::fromValue(named.Color));
    // Must be added last, because CustomIndex is count() - 1: 20 after the twenty named entries.
    addItem(Swatch(clBlack, iconSize()), QStringLiteral("Custom\u2026"), QVariant::fromValue(clBlack));
    setMaxVisibleItems(count());
    setCurrentIndex(0);
    // activated reports only user picks, so setCurrentIndex in SetSelected does not fire OnSelect.
    connect(this, &QComboBox::activated, this, [this](int Index) { EntryActivated(Index); });
}

void TQyvColorBox::SetSelected(TColor Value)
{
    FSelected = Value;
    // Stops short of the custom entry, whose old colour is replaced below when no named one
    // matches.
    for (int i = 0; i < CustomIndex(); ++i) {
        if (itemData(i).value<TColor>() == Value) {
            setCurrentIndex(i);
            return;
        }
    }
    SetCustomColor(Value);
    setCurrentIndex(CustomIndex());
}

void TQyvColorBox::SetCustomColor(TColor Value)
{
    setItemData(CustomIndex(), QVariant::fromValue(Value));
    setItemIcon(CustomIndex(), Swatch(Value, iconSize()));
}

void TQyvColorBox::EntryActivated(int Index)
{
    if (Index == CustomIndex()) {
        const TColorChoice &choice = InstalledChoice();
        // With no function installed the pick counts as cancelled.
        const std::optional<TColor> chosen = choice ? choice(FSelected) : std::nullopt;
        if (!chosen) {
            // Cancelled: the entry shown before stays.
            SetSelected(FSelected);
            return;
        }
        FSelected = *chosen & 0xFFFFFF;
        SetCustomColor(FSelected);
    } else {
        FSelected = itemData(Index).value<TColor>();
    }
    if (OnSelect)
        OnSelect(FSelected);
}
