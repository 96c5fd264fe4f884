#pragma once

// A rectangular grid of cells of type T, stored row-major (cell (x, y) at
// x + y * Width), with optional wrapping on either axis.
//
// Reads outside the grid (or of a grid without cells) answer a copy of the
// default tile held in a scratch cell, so a caller writing through the result
// can never alter the default or any real cell; writes outside are ignored.
//
// Size limits: a level file may ask for any size, so Init and Resize refuse a
// grid wider or higher than MAX_SIDE cells, larger than MAX_CELLS cells, or
// whose allocation fails. A refused Init and a copy that cannot be allocated
// leave an empty 0 x 0 grid, a refused Resize keeps the old grid; all write a
// debug message naming the size.
// T must be default-constructible and copyable.

#include "platform/DebugOutput.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace NRV::Gamebase {

template <typename T>
class TileLayer2D {
public:
    static constexpr std::int32_t MAX_SIDE = 4096;
    static constexpr std::int64_t MAX_CELLS = 4'000'000;

    TileLayer2D() = default;
    TileLayer2D(const TileLayer2D& other) { CopyFrom(other); }
    TileLayer2D& operator=(const TileLayer2D& other) {
        if (this != &other) {
            CopyFrom(other);
        }
        return *this;
    }
    virtual ~TileLayer2D() = default;

    // Replaces the grid by width x height copies of the default tile.
    virtual void Init(std::int32_t width, std::int32_t height) {
        Cells.reset();
        Width = 0;
        Height = 0;
        if (width == 0 || height == 0) {
            return;
        }
        std::unique_ptr<T[]> cells = Allocate("TileLayer2D::Init", width, height);
        if (!cells) {
            return;
        }
        Cells = std::move(cells);
        Width = width;
        Height = height;
        Fill(DefaultTile);
    }

    virtual void Fill(const T& tile) {
        if (!Cells) {
            return;
        }
        std::fill_n(Cells.get(), CellCount(), tile);
    }

    virtual void SetTile(std::int32_t x, std::int32_t y, const T& tile) {
        if (T* cell = CellAt(x, y)) {
            *cell = tile;
        }
    }

    virtual const T& GetTile(std::int32_t x, std::int32_t y) const {
        if (const T* cell = CellAt(x, y)) {
            return *cell;
        }
        ScratchTile = DefaultTile;
        return ScratchTile;
    }

    virtual T& GetTile(std::int32_t x, std::int32_t y) {
        if (T* cell = CellAt(x, y)) {
            return *cell;
        }
        ScratchTile = DefaultTile;
        return ScratchTile;
    }

    // Keeps the cells of the overlapping region; new cells get the default
    // tile. Nothing happens for a size below 1 or the current size.
    virtual void Resize(std::int32_t width, std::int32_t height) {
        if (width < 1 || height < 1 || (width == Width && height == Height)) {
            return;
        }
        std::unique_ptr<T[]> cells = Allocate("TileLayer2D::Resize", width, height);
        if (!cells) {
            return;
        }
        std::fill_n(cells.get(), std::int64_t(width) * height, DefaultTile);
        if (Cells) {
            std::int32_t w = std::min(width, Width);
            std::int32_t h = std::min(height, Height);
            for (std::int32_t y = 0; y < h; ++y) {
                for (std::int32_t x = 0; x < w; ++x) {
                    cells[x + std::int64_t(y) * width] = Cells[x + std::int64_t(y) * Width];
                }
            }
        }
        Cells = std::move(cells);
        Width = width;
        Height = height;
    }

    virtual void SetDefaultTile(const T& tile) {
        DefaultTile = tile;
        ScratchTile = tile;
    }

    bool IsOutside(std::int32_t x, std::int32_t y) const {
        if (WrapX && WrapY) {
            return false;
        }
        return (!WrapX && (x < 0 || x >= Width)) || (!WrapY && (y < 0 || y >= Height));
    }

    bool HasCells() const { return Cells != nullptr; }

    T DefaultTile{};
    mutable T ScratchTile{};
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool WrapX = false;
    bool WrapY = false;

protected:
    // Brings a coordinate into 0..size-1 on a wrapping axis.
    static std::int32_t Wrap(std::int32_t v, std::int32_t size) {
        std::int32_t r = v % size;
        return r < 0 ? r + size : r;
    }

    const T* CellAt(std::int32_t x, std::int32_t y) const {
        if (!Cells || Width <= 0 || Height <= 0) {
            return nullptr;
        }
        if (WrapX) {
            x = Wrap(x, Width);
        }
        if (WrapY) {
            y = Wrap(y, Height);
        }
        if (x < 0 || x >= Width || y < 0 || y >= Height) {
            return nullptr;
        }
        return &Cells[x + std::int64_t(y) * Width];
    }
    T* CellAt(std::int32_t x, std::int32_t y) {
        return const_cast<T*>(static_cast<const TileLayer2D&>(*this).CellAt(x, y));
    }

private:
    std::int64_t CellCount() const { return std::int64_t(Width) * Height; }

    static std::unique_ptr<T[]> Allocate(const char* operation, std::int32_t width,
                                         std::int32_t height) {
        std::int64_t count = std::int64_t(width) * height;
        if (width < 0 || height < 0 || width > MAX_SIDE || height > MAX_SIDE || count > MAX_CELLS) {
            NRV::DebugPrint("%s Refusing a grid of %d x %d cells", operation, width, height);
            return nullptr;
        }
        std::unique_ptr<T[]> cells(new (std::nothrow) T[count]);
        if (!cells) {
            NRV::DebugPrint("%s Cannot allocate a grid of %d x %d cells", operation, width, height);
        }
        return cells;
    }

    void CopyFrom(const TileLayer2D& other) {
        DefaultTile = other.DefaultTile;
        ScratchTile = other.ScratchTile;
        WrapX = other.WrapX;
        WrapY = other.WrapY;
        Cells.reset();
        Width = 0;
        Height = 0;
        if (other.Cells) {
            Cells = Allocate("TileLayer2D::CopyFrom", other.Width, other.Height);
            if (Cells) {
                std::copy_n(other.Cells.get(), other.CellCount(), Cells.get());
                Width = other.Width;
                Height = other.Height;
            }
        }
    }

    std::unique_ptr<T[]> Cells;
};

} // namespace NRV::Gamebase
