/*
 * A cell delegate for the abbreviation grid. It paints each cell by filling its background,
 * drawing the text as formula runs, and adding a focus rectangle when the cell has the focus. Its
 * editor is a frameless line edit in the formula font. In the name column, the editor refuses '='.
 * The two static helpers decide the background colour.
 */
#include "ShortNameCellDelegate.h"

#include "FormulaFonts.h"
#include "FormulaPainter.h"
#include "NameValueGrid.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace {

constexpr int EditorPixels = 16;

} // namespace

TShortNameCellDelegate::TShortNameCellDelegate(QObject* parent)
    : TFormulaItemDelegate(parent, THighlightRule::Selected) {}

bool TShortNameCellDelegate::IsHighlightedCell(const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_Selected)) return false;
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // When option.widget is not an item view, the grid is treated as unfocused, so a selected cell
    // is highlighted.
    return !view || !view->hasFocus();
}

QColor TShortNameCellDelegate::RowBackground(const QStyleOptionViewItem& option, int row) {
    // For example, rows 0 and 2 get the palette's Base colour and row 1 gets the fixed grey 245,
    // 245, 245. The row passed in comes from VisualRow, as called in paint.
    return row % 2 == 0 ? ItemPalette(option).color(QPalette::Base) : QColor(245, 245, 245);
}

void TShortNameCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const bool highlighted = IsHighlightedCell(option);
    const QPalette palette = ItemPalette(option);
    // save and restore keep any painter changes made by DrawFormulaRuns or DrawFocus from carrying
    // over to the next cell.
    painter->save();
    painter->fillRect(option.rect, highlighted ? palette.color(QPalette::Highlight)
                                               : RowBackground(option, VisualRow(option, index)));
    DrawFormulaRuns(*painter, option.rect, index.data().toString(), highlighted, palette);
    if (option.state & QStyle::State_HasFocus) DrawFocus(painter, option);
    painter->restore();
}

QWidget* TShortNameCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                              const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFont(FormulaFont(EditorPixels));
    editor->setFrame(false);
    // A row is kept as "name=value", so an equals sign in a name would move the rest of the name
    // into the value once the list is saved and read back.
    if (index.column() == TNameValueGrid::NameColumn)
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression("[^=]*"), editor));
    return editor;
}
