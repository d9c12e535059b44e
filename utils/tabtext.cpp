#include "tabtext.h"

namespace {

bool NeedsQuotes(std::string_view cell) {
    return !cell.empty() &&
           (cell.front() == '"' || cell.find_first_of("\t\r\n") != std::string_view::npos);
}

}  // namespace

CellTexts ReadTabText(std::string_view text) {
    CellTexts rows;
    if (text.empty()) return rows;
    std::vector<std::string> row;
    std::string cell;
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool lineOpen = false;  // something of the current line has been read
    while (i < n) {
        lineOpen = true;
        if (text[i] == '"') {
            // A quoted cell runs to the quote that is not doubled; what follows
            // it up to the next tab or line break belongs to the cell too, as
            // spreadsheets read a stray quote.
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += text[i++];
            }
        }
        while (i < n && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') cell += text[i++];
        row.push_back(std::move(cell));
        cell.clear();
        if (i >= n) break;
        if (text[i] == '\t') {
            ++i;
            if (i == n) row.emplace_back();  // a tab at the very end: one more, empty cell
            continue;
        }
        // A line break: "\r\n" counts once.
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        ++i;
        rows.push_back(std::move(row));
        row.clear();
        lineOpen = false;
    }
    if (lineOpen) rows.push_back(std::move(row));
    return rows;
}

std::string WriteTabText(const CellTexts& rows) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) text += '\t';
            const std::string& cell = row[c];
            if (!NeedsQuotes(cell)) {
                text += cell;
                continue;
            }
            text += '"';
            for (const char ch : cell) {
                if (ch == '"') text += '"';
                text += ch;
            }
            text += '"';
        }
        text += '\n';
    }
    return text;
}

bool IsRangeText(std::string_view text) {
    return text.find_first_of("\t\r\n") != std::string_view::npos;
}
