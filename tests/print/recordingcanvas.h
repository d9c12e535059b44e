#pragma once
// A report canvas that records what is drawn on it, and can be told to fail.

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "codepage.h"
#include "report.h"

struct RecordedOp {
    enum Kind { BeginDoc, EndDoc, Abort, MoveTo, LineTo, TextOut } kind;
    int x = 0, y = 0;
    std::string text;
};

struct Segment {
    int x1, y1, x2, y2;
    auto operator<=>(const Segment&) const = default;
};

struct PlacedText {
    int x, y;
    std::string text;
};

class RecordingCanvas : public ReportCanvas {
public:
    // Every character is 20 units wide and every text 40 units high.
    static constexpr int CharWidth = 20;
    static constexpr int LineHeight = 40;

    int width = 3300, height = 2550;
    bool beginResult = true, endResult = true;
    int throwAtOp = -1;  // the index of the recorded operation that throws
    bool abortThrows = false;
    std::vector<RecordedOp> ops;

    int PageWidth() const override { return width; }
    int PageHeight() const override { return height; }
    bool BeginDoc() override {
        Record({RecordedOp::BeginDoc, 0, 0, {}});
        return beginResult;
    }
    bool EndDoc() override {
        Record({RecordedOp::EndDoc, 0, 0, {}});
        return endResult;
    }
    void Abort() override {
        ops.push_back({RecordedOp::Abort, 0, 0, {}});
        if (abortThrows) throw std::runtime_error("abort failed");
    }
    void MoveTo(int x, int y) override { Record({RecordedOp::MoveTo, x, y, {}}); }
    void LineTo(int x, int y) override { Record({RecordedOp::LineTo, x, y, {}}); }
    void TextOut(int x, int y, const std::string& text) override {
        Record({RecordedOp::TextOut, x, y, text});
    }
    int TextWidth(const std::string& text) const override {
        return CharWidth * static_cast<int>(Utf8Length(text));
    }
    int TextHeight(const std::string&) const override { return LineHeight; }

    // Every line drawn, from the pen's position to the LineTo point.
    std::vector<Segment> Segments() const {
        std::vector<Segment> out;
        int px = 0, py = 0;
        for (const RecordedOp& op : ops) {
            if (op.kind == RecordedOp::MoveTo) {
                px = op.x;
                py = op.y;
            } else if (op.kind == RecordedOp::LineTo) {
                out.push_back({px, py, op.x, op.y});
                px = op.x;
                py = op.y;
            }
        }
        return out;
    }

    // Every text that shows something (an empty text leaves no mark).
    std::vector<PlacedText> Texts() const {
        std::vector<PlacedText> out;
        for (const RecordedOp& op : ops)
            if (op.kind == RecordedOp::TextOut && !op.text.empty())
                out.push_back({op.x, op.y, op.text});
        return out;
    }

    // Index of the first recorded operation matching, or -1.
    int IndexOf(RecordedOp::Kind kind, int x, int y, const std::string& text = {}) const {
        for (std::size_t i = 0; i < ops.size(); ++i)
            if (ops[i].kind == kind && ops[i].x == x && ops[i].y == y && ops[i].text == text)
                return static_cast<int>(i);
        return -1;
    }

private:
    void Record(RecordedOp op) {
        const int index = static_cast<int>(ops.size());
        ops.push_back(std::move(op));
        if (index == throwAtOp) throw std::runtime_error("device failed");
    }
};
