// The window services of the game on Qt 6 Widgets: one main window with the
// menu bar, a client area that shows a persistent picture of the table, and the
// few controls the game moves around (title picture, panes, name boxes, shapes).
#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "window/qt/elenco_disegni.h"
#include "window/toolkit.h"

class QAction;
class QMainWindow;
class QMenu;
class QMessageBox;
class QPainter;
class QWidget;

namespace gavorello {

class ImmaginiCarte;
class FinestraGioco;
class SuperficieTavolo;
class FiltroModale;

class QtToolkit final : public Toolkit {
 public:
  QtToolkit();
  ~QtToolkit() override;
  QtToolkit(const QtToolkit&) = delete;
  QtToolkit& operator=(const QtToolkit&) = delete;

  // Shows the window maximized. The first resize reaches the game at once; the
  // window is painted at the next servicing of events.
  void mostra_finestra();

  void accoda_evento(std::function<void(GestoreEventi&)> evento) override;

  void imposta_scala(float larghezza, float altezza) override;
  float larghezza_scala() const override;
  float altezza_scala() const override;

  void imposta_colore_sfondo(Colore c) override;
  Colore colore_sfondo() const override { return sfondo_; }
  void cancella() override;

  void dipingi(Archivio archivio, int indice, float x, float y, float w, float h) override;
  void riquadro_pieno(float x1, float y1, float x2, float y2, Colore c) override;
  void cornice(float x1, float y1, float x2, float y2, Colore c) override;
  void linea(float x1, float y1, float x2, float y2, Colore c) override;

  void imposta_posizione(float x, float y) override;
  float posizione_x() const override { return pos_x_; }
  float posizione_y() const override { return pos_y_; }
  void imposta_font(const std::string& nome) override;
  std::string font() const override { return font_; }
  void imposta_dimensione_font(float punti) override;
  float dimensione_font() const override { return punti_; }
  void imposta_colore_testo(Colore c) override { colore_testo_ = c; }
  void stampa(const std::string& testo, bool a_capo) override;
  float larghezza_testo(const std::string& testo) const override;
  float altezza_riga() const override;

  Puntatore puntatore() const override { return puntatore_; }
  void imposta_puntatore(Puntatore p) override;

  void imposta_timer(int intervallo_ms, bool attivo) override;
  int intervallo_timer() const override { return intervallo_; }
  bool timer_attivo() const override { return timer_acceso_; }

  void beep() override;

  bool spunta(Controllo voce) const override;
  void imposta_spunta(Controllo voce, bool spuntata) override;
  bool abilitata(Controllo voce) const override;
  void imposta_abilitata(Controllo voce, bool abilitata) override;
  std::string didascalia(Controllo voce) const override;
  void imposta_didascalia(Controllo voce, const std::string& testo) override;
  void aggiungi_voce(Controllo voce) override;
  bool esiste(Controllo c) const override;

  bool visibile(Controllo c) const override;
  void mostra(Controllo c, bool visibile) override;
  void sposta(Controllo c, float left, float top) override;
  void in_primo_piano(Controllo c) override;
  std::string testo(Controllo c) const override;
  void imposta_testo(Controllo c, const std::string& testo) override;
  void aggiungi_controllo(Controllo c) override;

  std::vector<Controllo> elenco_controlli() const override;
  std::optional<float> proprieta(Controllo c, Proprieta p) const override;
  void imposta_proprieta(Controllo c, Proprieta p, float valore) override;

  float larghezza_esterna() const override;
  float altezza_esterna() const override;
  bool minimizzata() const override;

  // For tests and tools: the window, its client size, the table picture,
  // where logical points and boxes land in it, and the card pictures.
  QMainWindow& finestra();
  QSize dimensione_client() const;
  void ridimensiona_client(QSize client);
  QImage immagine_tavolo() const;
  QPoint punto_pixel(float x, float y) const;
  QRect rettangolo_pixel(float x1, float y1, float x2, float y2) const;
  QAction* azione_menu(Controllo voce) const;
  const ElencoDisegni& elenco_disegni() const { return elenco_; }
  // After a resize, until every picture on the table is at its own size.
  bool tavolo_provvisorio() const { return provvisorio_; }
  QWidget* widget(Controllo c) const;
  QMessageBox* messaggio_aperto() const;
  ImmaginiCarte& immagini_carte() { return *immagini_; }

 protected:
  void servi_eventi_impl() override;
  Risposta messaggio_impl(const std::string& testo, Pulsanti pulsanti) override;

 private:
  friend class FinestraGioco;
  friend class SuperficieTavolo;
  friend class QuadroTitolo;
  friend class PannelloTesto;
  friend class CasellaNome;

  struct ControlloQt {
    Controllo id;
    float left = 0;  // twips
    float top = 0;
    std::optional<float> width;
    std::optional<float> height;
    QWidget* widget = nullptr;
    float punti_font = 0;  // widgets with text
  };
  struct VoceQt {
    Controllo id;
    QAction* azione = nullptr;
    QMenu* sottomenu = nullptr;  // items that open a submenu
    QMenu* contenitore = nullptr;  // the submenu it sits in; none on the bar
    bool spunta = false;
  };

  // Every event reaches the game here: exceptions stop at this point, and a
  // request to quit closes any open message box so the game can unwind.
  void recapita(const std::function<void(GestoreEventi&)>& evento);
  void finestra_ridimensionata();
  void client_ridimensionato();
  void richiesta_chiusura(bool& accetta);

  void crea_menu();
  void voce_scelta(Controllo id);
  void mostra_spunta(const VoceQt& v);
  void crea_controlli();
  void applica_geometria(const ControlloQt& c);
  void applica_font(const ControlloQt& c);
  ControlloQt* trova(Controllo c);
  const ControlloQt* trova(Controllo c) const;
  VoceQt* trova_voce(Controllo c);
  const VoceQt* trova_voce(Controllo c) const;

  // Drawing units to pixels of the table picture.
  double scala_x() const;
  double scala_y() const;
  QRect rettangolo(double x1, double y1, double x2, double y2) const;
  double unita_per_twip_x() const { return ux_ / 15.0; }
  double unita_per_twip_y() const { return uy_ / 15.0; }
  double rapporto_testo() const;
  // The table font at a name and size, at the current scale, sized for the picture.
  QFont font_per(const std::string& nome, float punti) const;
  QFont font_tavolo() const;
  // The table picture, made when something is first painted on it.
  QImage& tavolo();

  // The painting operations: recorded as they are painted, replayed into a new
  // picture when the size changes, and in part to reprint a text in place.
  QRectF frazione(const QRectF& unita) const;
  static QRect pixel_di(const QRectF& frazione, QSize img);
  void registra(OperazioneTavolo op);
  // `veloce`: pictures not ready at their size are stretched from another size
  // rather than made (the table is then provisional until made sharp).
  void esegui(QPainter& p, const OperazioneTavolo& op, QSize img, bool veloce);
  // While the size changes: the picture as it is ready at `pixel`, or stretched
  // from the nearest size ready (the table is then provisional); within one
  // painting, each picture at each size is looked up and stretched once.
  QImage provvisoria(Archivio archivio, int indice, QSize pixel);
  // The first card painted at a new scale, `op`, has the deck rendered at it:
  // the pictures shown first, then, unless `resto_subito` is false, the rest.
  void prepara_scala(const OperazioneTavolo& op, QSize img, bool resto_subito);
  // Whether painting `op` in place may stretch a picture not ready, and what
  // follows when it did.
  bool puo_stirare(const OperazioneTavolo& op, QSize img) const;
  void dopo_pittura(bool era_provvisorio);
  bool ridipingi(QImage& img);  // false when the list can no longer replay the drawing
  void prepara_mostrate();  // the size has settled: the pictures shown are made
  void rendi_nitido();
  void ridipingi_area(const QRect& pixel);
  void aggiorna(const QRect& pixel);
  void chiudi_messaggi();

  std::unique_ptr<ImmaginiCarte> immagini_;
  std::unique_ptr<FinestraGioco> finestra_;
  SuperficieTavolo* superficie_ = nullptr;
  std::unique_ptr<FiltroModale> filtro_modale_;
  QObject ricevente_;  // target of the calls queued from other threads
  QTimer timer_;

  // Drawing units per client pixel, fixed by the last imposta_scala (twips at creation).
  double ux_ = 15.0;
  double uy_ = 15.0;
  std::pair<float, float> scala_impostata_{15360.0F, 11688.0F};
  QSize client_della_scala_;
  Colore sfondo_{192, 192, 192};
  float pos_x_ = 0;
  float pos_y_ = 0;
  std::string font_;
  float punti_ = 0;
  Colore colore_testo_{0, 0, 0};
  Puntatore puntatore_ = Puntatore::predefinito;
  int intervallo_ = 1000;
  bool timer_acceso_ = false;

  std::vector<ControlloQt> controlli_;  // design order, then those added
  std::size_t controlli_progetto_ = 0;
  std::vector<VoceQt> voci_;  // menu order, then those added
  std::size_t voci_progetto_ = 0;
  std::map<Controllo, std::size_t> indice_controlli_;
  std::map<Controllo, std::size_t> indice_voci_;
  std::vector<Controllo> aggiunti_;  // controls and items added while running

  std::vector<QMessageBox*> messaggi_;  // open message boxes, innermost last
  ElencoDisegni elenco_;
  QImage misura_{1, 1, QImage::Format_RGB32};  // the device text is measured on
  // The picture size and drawing space for which the deck was last prepared.
  struct Scala {
    QSize immagine;
    float campo_l = 0, campo_a = 0;
    friend bool operator==(const Scala&, const Scala&) = default;
  };
  Scala scala_preparata_;
  bool resto_rinviato_ = false;  // only the pictures shown were made at the scale prepared
  std::map<std::tuple<int, int, int, int>, QImage> stirate_;  // (store, index, size) -> picture
  std::map<std::pair<int, int>, QImage> sorgenti_;  // (store, index) -> the picture stretched
  bool provvisorio_ = false;  // some pictures on the table are stretched from another size
  QTimer nitidezza_;  // paints the table sharp again a moment after a resize
  QTimer anticipo_;   // has the pictures shown made a little before
  bool smontaggio_ = false;  // the toolkit is being destroyed: no more events
};

}  // namespace gavorello
