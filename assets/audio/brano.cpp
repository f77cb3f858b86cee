/*
 * Reads the song text line by line into settings and named sections, then renders the sections, in
 * the order that forma lists them, as MIDI tracks. Lettura carries state between lines: the line
 * being read for messages, the bar length in ticks and the last melody length, which later notes
 * reuse. Melody words become notes directly. Chord words become both a bass part and off-beat
 * chords, whose rhythm depends on a style picked from the time signature. Every check throws
 * ErroreBrano, so leggi either returns a whole Brano or nothing.
 */
#include "audio/brano.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <sstream>

namespace gavorello::audio {

namespace {

// Each part plays on its own channel, set up once at tick 0 by traccia_strumento.
constexpr int CANALE_MELODIA = 0;
constexpr int CANALE_ACCORDI = 1;
constexpr int CANALE_BASSO = 2;
// Channel 9, counted from zero, is the General MIDI percussion channel: there the note number
// chooses the drum rather than a pitch.
constexpr int CANALE_PERCUSSIONI = 9;
constexpr int TAMBURELLO = 54;

// Accepted ranges: anything outside is a slip in the writing.
constexpr int MELODIA_MIN = 55;  // G3
// Checked only in nota; chord and bass pitches are placed by nella_fascia instead.
constexpr int MELODIA_MAX = 88;  // E6

// Values from a melodia, accordi or basso line, each checked to 0..127 by strumento.
struct Strumento {
  int programma = 0;
  int volume = 100;
  int pan = 64;
};

// One melody entry: durata is in ticks with any dot already applied, and legata marks a "~"
// joining it to the next note of the same pitch.
struct Nota {
  int altezza = -1;  // -1 rest
  std::uint32_t durata = 0;
  bool legata = false;
};

struct Accordo {
  std::vector<int> classi;  // pitch classes, root first; empty for a rest
  std::uint32_t durata = 0;
};

// The lunghezza fields are running tick totals of each part. They are used for bar-line checks
// while reading, and once reading ends they must be equal and a whole number of bars.
struct Sezione {
  std::vector<Nota> melodia;
  std::vector<Accordo> accordi;
  std::uint32_t lunghezza_melodia = 0;
  std::uint32_t lunghezza_accordi = 0;
};

// Chosen from the time signature after reading; it sets the beat length, the accompaniment step
// and which steps carry the bass.
enum class Stile { valzer, sei_ottavi, marcia };

// Parses the text and builds the song; riga_, battuta_ and ultima_durata_ persist from line to
// line during leggi.
class Lettura {
 public:
  Lettura(std::istream& testo, std::string nome) : testo_(testo), nome_(std::move(nome)) {}

  Brano leggi();

 private:
  // Every parse error goes through here, so each message carries the file name and the line being
  // read, as in "name:12: message".
  [[noreturn]] void errore(const std::string& messaggio) const {
    throw ErroreBrano(nome_ + ":" + std::to_string(riga_) + ": " + messaggio);
  }

  // Accepts only a whole decimal word within [minimo, massimo]: "12a" fails on the leftover, an
  // empty word fails in from_chars, and 300 for a volume fails the range.
  int numero(const std::string& s, int minimo, int massimo) const {
    int v = 0;
    const auto [fine, e] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (e != std::errc{} || fine != s.data() + s.size() || v < minimo || v > massimo) {
      errore("numero non valido: " + s);
    }
    return v;
  }

  // Reads exactly three words after the keyword; any further words on the line are ignored.
  Strumento strumento(std::istringstream& parole) const {
    std::string p, v, pan;
    if (!(parole >> p >> v >> pan)) errore("servono programma, volume e pan");
    return {numero(p, 0, 127), numero(v, 0, 127), numero(pan, 0, 127)};
  }

  // Turns a length word into ticks: "8" is 480*4/8 = 240, and "8." is 240*3/2 = 360; "16" gives
  // 120 and "1" gives 1920. Values such as 3 pass the range but fail the power-of-two check.
  std::uint32_t durata(const std::string& s) const {
    if (s.empty()) errore("durata mancante");
    const bool puntata = s.back() == '.';
    const int valore = numero(puntata ? s.substr(0, s.size() - 1) : s, 1, 16);
    if (valore != 1 && valore != 2 && valore != 4 && valore != 8 && valore != 16) errore("durata non valida: " + s);
    const auto base = static_cast<std::uint32_t>(DIVISIONE * 4 / valore);
    return puntata ? base * 3 / 2 : base;
  }

  // Pitch class of a note name, with its sharp or flat; `resto` gets what follows.
  int classe(const std::string& s, std::string& resto) const {
    // Only capital letters name notes, and a lowercase "b" after the letter is the flat. At most
    // one accidental is read, so "C##4" leaves "#4" in resto and fails later.
    static const std::map<char, int> BASE{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (s.empty() || !BASE.contains(s[0])) errore("nota non valida: " + s);
    int c = BASE.at(s[0]);
    std::size_t i = 1;
    if (i < s.size() && s[i] == '#') {
      ++c;
      ++i;
    } else if (i < s.size() && s[i] == 'b') {
      --c;
      ++i;
    }
    resto = s.substr(i);
    // Wraps B# to 0 and Cb to 11.
    return (c + 12) % 12;
  }

  // Parses one melody word such as "G4/8." or "R~". A word without "/" reuses the last length
  // given in this section, which is why sezione resets ultima_durata_ to zero.
  void nota(Sezione& sez, const std::string& parola) {
    std::string testo = parola;
    bool legata = false;
    // The "~" is stripped before the split, so it can follow a length, as in "E5/4~".
    if (!testo.empty() && testo.back() == '~') {
      legata = true;
      testo.pop_back();
    }
    const auto barra = testo.find('/');
    const std::string nome = testo.substr(0, barra);
    if (barra != std::string::npos) ultima_durata_ = durata(testo.substr(barra + 1));
    if (ultima_durata_ == 0) errore("la prima nota vuole la durata: " + parola);
    Nota n;
    n.durata = ultima_durata_;
    n.legata = legata;
    if (nome != "R") {
      std::string ottava;
      const int c = classe(nome, ottava);
      // Octave 4 starts at 60, so G4 is 5*12+7 = 67; an empty octave word fails numero. B#4 gets
      // class 0, giving 60, and is raised to 72; Cb5 gets class 11, giving 83, and is lowered to
      // 71.
      n.altezza = (numero(ottava, 0, 8) + 1) * 12 + c;
      // B#4 and Cb5 name the pitch by its letter's octave.
      if (nome[0] == 'B' && c == 0) n.altezza += 12;
      if (nome[0] == 'C' && c == 11) n.altezza -= 12;
      // Rests skip the range check.
      if (n.altezza < MELODIA_MIN || n.altezza > MELODIA_MAX) errore("nota fuori dall'estensione: " + parola);
    }
    sez.melodia.push_back(n);
    sez.lunghezza_melodia += n.durata;
  }

  // Parses a chord word such as "Am/4." or "G7". Without a length the chord lasts to the next bar
  // boundary: in 3/4 (1440 ticks per bar) with 720 ticks already written it gets 720, and at a bar
  // start a full 1440.
  void accordo(Sezione& sez, const std::string& parola) {
    const auto barra = parola.find('/');
    const std::string nome = parola.substr(0, barra);
    Accordo a;
    if (barra != std::string::npos) {
      a.durata = durata(parola.substr(barra + 1));
    } else {
      const std::uint32_t nella_battuta = sez.lunghezza_accordi % battuta_;
      a.durata = battuta_ - nella_battuta;
    }
    if (nome != "R") {
      std::string qualita;
      const int r = classe(nome, qualita);
      // Semitones above the root, root first. Every entry has at least three, so index 2, used for
      // the bass, is always present.
      static const std::map<std::string, std::vector<int>> INTERVALLI{
          {"", {0, 4, 7}}, {"m", {0, 3, 7}}, {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}}, {"dim", {0, 3, 6}},
          {"6", {0, 4, 7, 9}}};
      const auto it = INTERVALLI.find(qualita);
      if (it == INTERVALLI.end()) errore("accordo non valido: " + parola);
      // Classes wrap to 0..11: A minor gives 9, 0, 4.
      for (const int i : it->second) a.classi.push_back((r + i) % 12);
    }
    sez.accordi.push_back(a);
    sez.lunghezza_accordi += a.durata;
  }

  // The lengths are running totals for the whole section, so a bar line is checked against
  // everything written so far, across lines.
  void stanghetta(std::uint32_t lunghezza, const std::string& parte) const {
    if (lunghezza % battuta_ != 0) errore("stanghetta fuori battuta nella " + parte);
  }

  std::istream& testo_;
  std::string nome_;
  int riga_ = 0;
  // Ticks per bar. It stays zero until a misura line, and m and a lines refuse to run before then.
  std::uint32_t battuta_ = 0;
  // Length of the last melody note in ticks, carried across the m lines of one section.
  std::uint32_t ultima_durata_ = 0;
};

// Adds a note-on at tick and its note-off durata ticks later. The track is sorted only when
// encoded, so push order does not matter.
void nota_on(TracciaMidi& t, std::uint32_t tick, std::uint32_t durata, int canale, int altezza, int velocita) {
  const auto c = static_cast<std::uint8_t>(canale);
  const auto h = static_cast<std::uint8_t>(altezza);
  t.eventi.push_back({tick, {static_cast<std::uint8_t>(0x90 | c), h, static_cast<std::uint8_t>(velocita)}});
  t.eventi.push_back({tick + durata, {static_cast<std::uint8_t>(0x80 | c), h, 0}});
}

// Controller change at tick 0 on the given channel.
void controllo(TracciaMidi& t, int canale, int numero, int valore) {
  t.eventi.push_back({0, {static_cast<std::uint8_t>(0xB0 | canale), static_cast<std::uint8_t>(numero),
                          static_cast<std::uint8_t>(valore)}});
}

// Opens a part's track at tick 0 with its program change, volume (controller 7) and pan
// (controller 10), so they precede every note.
TracciaMidi traccia_strumento(int canale, const Strumento& s) {
  TracciaMidi t;
  t.eventi.push_back({0, {static_cast<std::uint8_t>(0xC0 | canale), static_cast<std::uint8_t>(s.programma)}});
  controllo(t, canale, 7, s.volume);
  controllo(t, canale, 10, s.pan);
  controllo(t, canale, 91, 40);  // a little room
  controllo(t, canale, 93, 0);
  return t;
}

// Places a pitch class in [basso, basso + 12).
int nella_fascia(int classe, int basso) { return basso + ((classe - basso) % 12 + 12) % 12; }

// Reading and every check finish before any event is made, so a late line can still reject the
// whole song.
Brano Lettura::leggi() {
  Brano brano;
  int tempo = 0;
  int numeratore = 0, denominatore = 0;
  Strumento melodia, accordi, basso;
  bool ha_melodia = false, ha_accordi = false, ha_basso = false;
  int tamburello = 0;
  std::map<std::string, Sezione> sezioni;
  std::vector<std::string> forma;
  // Points into sezioni. std::map nodes do not move when others are added, so it stays valid as
  // new sections are created.
  Sezione* corrente = nullptr;

  std::string linea;
  while (std::getline(testo_, linea)) {
    ++riga_;
    // A comment starts with "#" at the start of a word (C#5 is a note).
    for (std::size_t c = linea.find('#'); c != std::string::npos; c = linea.find('#', c + 1)) {
      // A "#" after a non-space, as in F#4, is kept, and the search goes on.
      if (c == 0 || std::isspace(static_cast<unsigned char>(linea[c - 1])) != 0) {
        linea.erase(c);
        break;
      }
    }
    std::istringstream parole(linea);
    std::string chiave;
    // Blank and comment-only lines have no first word and are skipped.
    if (!(parole >> chiave)) continue;
    if (chiave == "titolo") {
      // The title is the rest of the line, with leading spaces dropped.
      std::getline(parole >> std::ws, brano.titolo);
    } else if (chiave == "tempo") {
      std::string v;
      parole >> v;
      tempo = numero(v, 20, 300);
    } else if (chiave == "misura") {
      std::string v;
      parole >> v;
      const auto barra = v.find('/');
      if (barra == std::string::npos) errore("misura come 3/8");
      numeratore = numero(v.substr(0, barra), 2, 6);
      denominatore = numero(v.substr(barra + 1), 4, 8);
      // Bar length in ticks: 3/8 gives 480*4/8*3 = 720, 6/8 gives 1440 and 4/4 gives 1920.
      battuta_ = static_cast<std::uint32_t>(DIVISIONE * 4 / denominatore * numeratore);
    } else if (chiave == "melodia") {
      melodia = strumento(parole);
      ha_melodia = true;
    } else if (chiave == "accordi") {
      accordi = strumento(parole);
      ha_accordi = true;
    } else if (chiave == "basso") {
      basso = strumento(parole);
      ha_basso = true;
    } else if (chiave == "tamburello") {
      std::string v;
      parole >> v;
      tamburello = numero(v, 1, 127);
    } else if (chiave == "sezione") {
      std::string nome;
      if (!(parole >> nome) || sezioni.contains(nome)) errore("sezione senza nome o ripetuta");
      corrente = &sezioni[nome];
      // Each section's first note must give its own length.
      ultima_durata_ = 0;
    } else if (chiave == "m" || chiave == "a") {
      if (corrente == nullptr) errore("note fuori da una sezione");
      if (battuta_ == 0) errore("la misura va data prima delle note");
      std::string parola;
      while (parole >> parola) {
        if (parola == "|") {
          stanghetta(chiave == "m" ? corrente->lunghezza_melodia : corrente->lunghezza_accordi,
                     chiave == "m" ? "melodia" : "parte degli accordi");
        } else if (chiave == "m") {
          nota(*corrente, parola);
        } else {
          accordo(*corrente, parola);
        }
      }
    } else if (chiave == "forma") {
      std::string nome;
      while (parole >> nome) {
        // Sections must be defined before forma names them; a name may repeat.
        if (!sezioni.contains(nome)) errore("sezione sconosciuta: " + nome);
        forma.push_back(nome);
      }
    } else {
      errore("parola sconosciuta: " + chiave);
    }
  }
  if (tempo == 0 || battuta_ == 0 || !ha_melodia || !ha_accordi || !ha_basso || forma.empty()) {
    errore("mancano tempo, misura, strumenti o forma");
  }
  for (const auto& [nome, s] : sezioni) {
    // Equal lengths let both loops below advance inizio by the melody length alone.
    if (s.lunghezza_melodia != s.lunghezza_accordi || s.lunghezza_melodia % battuta_ != 0 || s.melodia.empty()) {
      errore("la sezione " + nome + " non riempie battute intere con melodia e accordi uguali");
    }
  }

  // Only 6/8 is compound. Any numerator of 3 is a waltz, and everything else, 2/4 and 4/4
  // included, is played as a march.
  const Stile stile = denominatore == 8 && numeratore == 6   ? Stile::sei_ottavi
                      : numeratore == 3                      ? Stile::valzer
                                                             : Stile::marcia;
  const std::uint32_t ottavo = DIVISIONE / 2;
  // Beat length: 720 ticks in 6/8, a third of the bar in a waltz (240 in 3/8, 480 in 3/4), and a
  // quarter note otherwise.
  const std::uint32_t tempo_battuta = stile == Stile::sei_ottavi ? 3 * ottavo
                                      : stile == Stile::valzer   ? battuta_ / 3
                                                                 : static_cast<std::uint32_t>(DIVISIONE);

  TracciaMidi conduttore;
  // Microseconds per quarter note: tempo 138 gives 434782.
  const auto us = static_cast<std::uint32_t>(60'000'000 / tempo);
  Byte titolo{0xFF, 0x03};
  titolo.insert(titolo.end(), brano.titolo.begin(), brano.titolo.end());
  conduttore.eventi.push_back({0, titolo});
  conduttore.eventi.push_back({0, {0xFF, 0x51, static_cast<std::uint8_t>(us >> 16), static_cast<std::uint8_t>(us >> 8),
                                   static_cast<std::uint8_t>(us)}});
  // The time-signature meta event stores the denominator as a power of two: 3 for eighths, 2
  // otherwise.
  const auto log2_den = static_cast<std::uint8_t>(denominatore == 8 ? 3 : 2);
  conduttore.eventi.push_back(
      {0, {0xFF, 0x58, static_cast<std::uint8_t>(numeratore), log2_den, 24, 8}});

  TracciaMidi t_melodia = traccia_strumento(CANALE_MELODIA, melodia);
  TracciaMidi t_accordi = traccia_strumento(CANALE_ACCORDI, accordi);
  TracciaMidi t_basso = traccia_strumento(CANALE_BASSO, basso);
  TracciaMidi t_percussioni;

  // inizio is the section's first tick and is always on a bar line; ultima_fine is the latest
  // sound end across all parts.
  std::uint32_t inizio = 0;
  std::uint32_t ultima_fine = 0;
  for (const std::string& nome : forma) {
    const Sezione& s = sezioni.at(nome);
    // Melody: slightly detached, stronger on the beats.
    std::uint32_t t = inizio;
    // An open tie: legata_da is where the tied note began, and legata_altezza is its pitch, or -1
    // when no tie is open.
    std::uint32_t legata_da = 0;
    int legata_altezza = -1;
    for (const Nota& n : s.melodia) {
      // A tie must be followed by the same pitch; a rest after a tie fails here too.
      if (legata_altezza >= 0 && legata_altezza != n.altezza) {
        // The text has been read by now, so the message names only the file and the section.
        throw ErroreBrano(nome_ + ": legatura tra note diverse nella sezione " + nome);
      }
      if (n.altezza >= 0) {
        const bool continua = legata_altezza == n.altezza;
        const std::uint32_t attacco = continua ? legata_da : t;
        if (n.legata) {
          legata_da = attacco;
          legata_altezza = n.altezza;
        } else {
          // Tied notes sound as one, timed from the first attack. Notes longer than an eighth lose
          // a twelfth and the rest lose a sixth: 480 becomes 440, and 240 becomes 200.
          const std::uint32_t intera = t + n.durata - attacco;
          const std::uint32_t suonata = intera > ottavo ? intera - intera / 12 : intera - intera / 6;
          const std::uint32_t posizione = (attacco - inizio) % battuta_;
          // Velocity 86 on the downbeat, 80 on other beats and 76 between them, with positions
          // measured from the section start.
          const int accento = posizione == 0 ? 10 : posizione % tempo_battuta == 0 ? 4 : 0;
          nota_on(t_melodia, attacco, suonata, CANALE_MELODIA, n.altezza, std::min(127, 76 + accento));
          ultima_fine = std::max(ultima_fine, attacco + suonata);
          legata_altezza = -1;
        }
      }
      t += n.durata;
    }
    // Accompaniment: the bass on the beats, the chord between them.
    t = inizio;
    for (const Accordo& a : s.accordi) {
      if (!a.classi.empty()) {
        const std::uint32_t passo = stile == Stile::sei_ottavi ? ottavo : tempo_battuta;
        // Starts at the first step boundary at or after t, counted from the section start: with t
        // 600 ticks in and a 480 step, p begins 960 ticks in; a chord already on a boundary starts
        // at t.
        for (std::uint32_t p = t + (passo - (t - inizio) % passo) % passo; p < t + a.durata; p += passo) {
          const std::uint32_t nella_battuta = (p - inizio) % battuta_;
          // Bass steps are both dotted-quarter beats in 6/8, only the downbeat in a waltz, and
          // even-numbered beats counted from zero in a march (the first and third in 4/4). Every
          // other step plays the chord.
          const bool su_tempo = stile == Stile::sei_ottavi ? nella_battuta % tempo_battuta == 0
                                : stile == Stile::valzer   ? nella_battuta == 0
                                                           : (nella_battuta / tempo_battuta) % 2 == 0;
          if (su_tempo) {
            // The root on the first beat, the fifth on the others.
            const bool primo = nella_battuta == 0;
            const int classe = primo ? a.classi[0] : a.classi[2 % a.classi.size()];
            const std::uint32_t lungo = stile == Stile::valzer ? tempo_battuta : passo;
            // The bass is placed in 36..47 and held seven eighths of its length: 480 ticks give
            // 420.
            nota_on(t_basso, p, lungo - lungo / 8, CANALE_BASSO, nella_fascia(classe, 36), primo ? 78 : 68);
          } else {
            for (const int c : a.classi) {
              // Each chord tone is placed in 55..66 and held for half a step.
              nota_on(t_accordi, p, passo / 2, CANALE_ACCORDI, nella_fascia(c, 55), 54);
            }
          }
          // Counts the full step as the sounding end, even though the notes are shorter.
          ultima_fine = std::max(ultima_fine, p + passo);
        }
        if (tamburello > 0) {
          // The tambourine plays every eighth within a chord, and only under chords that are not
          // rests. Velocity 40 gives 40 on the downbeat, 32 on other beats and 20 between.
          for (std::uint32_t p = t + (ottavo - (t - inizio) % ottavo) % ottavo; p < t + a.durata; p += ottavo) {
            const std::uint32_t nella_battuta = (p - inizio) % battuta_;
            const int v = nella_battuta == 0 ? tamburello : nella_battuta % tempo_battuta == 0 ? tamburello * 4 / 5
                                                                                                : tamburello / 2;
            nota_on(t_percussioni, p, ottavo / 2, CANALE_PERCUSSIONI, TAMBURELLO, v);
          }
        }
      }
      t += a.durata;
    }
    inizio += s.lunghezza_melodia;
  }

  // Every track ends together, a little after the last sound.
  const std::uint32_t fine = ultima_fine + DIVISIONE;
  // The conductor track comes first, then melody, chords and bass; the percussion track is added
  // only if the tambourine played.
  brano.tracce = {conduttore, t_melodia, t_accordi, t_basso};
  if (!t_percussioni.eventi.empty()) brano.tracce.push_back(t_percussioni);
  for (TracciaMidi& tr : brano.tracce) tr.eventi.push_back({fine, {0xFF, 0x2F}});
  // Seconds up to the last sound: ticks / 480 gives quarters, times the microseconds per quarter.
  // The quarter-note tail after it is not counted.
  brano.durata_s = static_cast<double>(ultima_fine) / DIVISIONE * us / 1e6;
  return brano;
}

}  // namespace

// Builds a fresh Lettura per call, so no line count or length carries over between songs.
Brano leggi_brano(std::istream& testo, const std::string& nome) { return Lettura(testo, nome).leggi(); }

}  // namespace gavorello::audio
