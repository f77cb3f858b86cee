// The title's extract of the deck: a small document with only what the title
// shows (the deck's root element, its definitions and the groups of the
// title's cards), read a piece at a time, so that the title waits for a
// fraction of the whole deck's reading.
#pragma once

#include <filesystem>
#include <memory>

class QSvgRenderer;

namespace gavorello::immagini {

// A reading of the title's cards from the first deck of MAZZI in
// `cartella_mazzi` that is a deck at all; null when there is none, or when
// that deck lays its cards out otherwise (the whole deck then serves the title).
std::unique_ptr<QSvgRenderer> leggi_carte_titolo(const std::filesystem::path& cartella_mazzi);

}  // namespace gavorello::immagini
