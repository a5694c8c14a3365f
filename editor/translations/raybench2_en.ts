<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>TForm1</name>
    <message>
        <source>Mapa</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>Lasery</source>
        <translation>Lasers</translation>
    </message>
    <message>
        <source>Opcje</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Napierw wybierz rozmiar mapy.</source>
        <translation>At first choose map size.</translation>
    </message>
    <message>
        <source>Numery oznaczają sektory - zaznaczaj numery i klikaj na polach mapy by ustawiać sektory.</source>
        <translation>Numbers means sectors - select them and click on map to make areas.</translation>
    </message>
    <message>
        <source>Rozmiar Mapy</source>
        <translation>Size of map</translation>
    </message>
    <message>
        <source>Zielony laser?</source>
        <translation>Green laser?</translation>
    </message>
    <message>
        <source>Czerwony laser?</source>
        <translation>Red laser?</translation>
    </message>
    <message>
        <source>Żółty laser?</source>
        <translation>Yellow laser?</translation>
    </message>
    <message>
        <source>Niebieski laser?</source>
        <translation>Blue laser?</translation>
    </message>
    <message>
        <source>Tak</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nie</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Zaznacz, czy poszczególne lasery będą obecne w planszy. Jeśli tak - ustal ich położenie (pola mapy liczą się od 0, więc pola nad i z lewej</source>
        <translation>Select if lasers will be present in the level. Describe their X and Y location (map tiles count from 0, so tiles at</translation>
    </message>
    <message>
        <source>strony planszy to &apos;-1&apos;). Potem kierunek: 1 - prawo, 2 - dół, 3 - lewo, 4- góra oraz położenie wyjścia.</source>
        <translation>above/left side of map are &apos;-1&apos;). Then direction: 1 - right, 2 - down, 3 - left, 4 - up and exit location.</translation>
    </message>
    <message>
        <source>Położenie X lasera</source>
        <translation>Laser&apos;s X location</translation>
    </message>
    <message>
        <source>Położenie Y lasera</source>
        <translation>Laser&apos;s Y location</translation>
    </message>
    <message>
        <source>Kierunek promienia</source>
        <translation>Laser&apos;s direction</translation>
    </message>
    <message>
        <source>&apos;X&apos; wyjścia</source>
        <translation>&apos;X&apos; of exit</translation>
    </message>
    <message>
        <source>&apos;Y&apos; wyjścia</source>
        <translation>&apos;Y&apos; of exit</translation>
    </message>
    <message>
        <source>_____________________</source>
        <translation>_____________________</translation>
    </message>
    <message>
        <source>Normalny</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Promień odbija się okr. ilość razy (2)</source>
        <translation>Beam must reflect stated number of times (2)</translation>
    </message>
    <message>
        <source>Od początku są ust. lustra lub bloki (3)</source>
        <translation>There are objects on map from start (3)</translation>
    </message>
    <message>
        <source>[tryb nr 4 - nie ma]</source>
        <translation>[mode 4 - doesn&apos;t exist atm]</translation>
    </message>
    <message>
        <source>Połączenie (2) i (3)</source>
        <translation>Combination of (2) and (3)</translation>
    </message>
    <message>
        <source>Ograniczona liczba luster (6)</source>
        <translation>Limited number of mirrors (6)</translation>
    </message>
    <message>
        <source>Połączenie (2) i (6)</source>
        <translation>Combination of (2) and (6)</translation>
    </message>
    <message>
        <source>Połączenie (3) i (6)</source>
        <translation>Combination of (3) and (6)</translation>
    </message>
    <message>
        <source>Połączenie (2), (3) i (6)</source>
        <translation>Combination of (2), (3) and (6)</translation>
    </message>
    <message>
        <source>Wybierz tryb:</source>
        <translation>Choose mode:</translation>
    </message>
    <message>
        <source>Zapisz mapę!</source>
        <translation>Save map!</translation>
    </message>
    <message>
        <source>Wybierz tryb i ustal potrzebne wartości.</source>
        <translation>Choose mode and determine needed values.</translation>
    </message>
    <message>
        <source>* 1 - lustro /, 2 - lustro \, 3 - blok</source>
        <translation>* 1 - mirror &apos;/&apos;, 2 - mirror &apos;\&apos;, 3 - black box</translation>
    </message>
    <message>
        <source>** i możesz od razu pisać kolejny (max 10 atm)</source>
        <translation>** And you can immediatley write next one.</translation>
    </message>
    <message>
        <source>Liczba odbić lasera</source>
        <translation>Number of reflections of...</translation>
    </message>
    <message>
        <source>zielonego</source>
        <translation>green</translation>
    </message>
    <message>
        <source>czerwonego</source>
        <translation>red</translation>
    </message>
    <message>
        <source>żółtego</source>
        <translation>yellow</translation>
    </message>
    <message>
        <source>niebieskiego</source>
        <translation>blue</translation>
    </message>
    <message>
        <source>Obiekty na starcie planszy</source>
        <translation>Number of objects at level start</translation>
    </message>
    <message>
        <source>Położenie Y</source>
        <translation>Location Y</translation>
    </message>
    <message>
        <source>Położenie X</source>
        <translation>Location X</translation>
    </message>
    <message>
        <source>Typ obiektu*</source>
        <translation>Type of object*</translation>
    </message>
    <message>
        <source>Liczba zaakceptowanych obiektów:</source>
        <translation>Number of accepted objects:</translation>
    </message>
    <message>
        <source>Zaakceptuj ten obiekt**</source>
        <translation>Accept this object**</translation>
    </message>
    <message>
        <source>Liczba dostępnych luster</source>
        <translation>Number of available mirrors</translation>
    </message>
    <message>
        <source>***Po zapisaniu mapy możesz podmienić plik z inną, istniejącą już mapą.</source>
        <translation>***After saving you can replace the file with another, existing map.</translation>
    </message>
    <message>
        <source>Mapa zapisana (jako &apos;map.RBM&apos;). Możesz wyjść z Raybencha***.</source>
        <translation>Map saved (as &apos;map.RBM&apos;). You can quit the Raybench***.</translation>
    </message>
    <message>
        <source>Nie udało się zapisać mapy do pliku &apos;map.RBM&apos;: %1</source>
        <translation>Could not save the map to &apos;map.RBM&apos;: %1</translation>
    </message>
    <message>
        <source>Można zaakceptować najwyżej 10 obiektów.</source>
        <translation>At most 10 objects can be accepted.</translation>
    </message>
    <message>
        <source>Podgląd</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Otwórz mapę...</source>
        <translation>Open map...</translation>
    </message>
    <message>
        <source>Reguła sektorów:</source>
        <translation>Sector rule:</translation>
    </message>
    <message>
        <source>brak</source>
        <translation>none</translation>
    </message>
    <message>
        <source>najwyżej jedno lustro w sektorze</source>
        <translation>at most one mirror per sector</translation>
    </message>
    <message>
        <source>dokładnie jedno lustro w sektorze</source>
        <translation>exactly one mirror per sector</translation>
    </message>
    <message>
        <source>Usuń lustra próbne</source>
        <translation>Clear trial mirrors</translation>
    </message>
    <message>
        <source>Pokaż rozwiązanie</source>
        <translation>Show solution</translation>
    </message>
    <message>
        <source>Mapy (*.RBM *.RBM.bak)</source>
        <translation>Maps (*.RBM *.RBM.bak)</translation>
    </message>
    <message>
        <source>Wszystkie pliki (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>plik nie zawiera żadnej mapy</source>
        <translation>the file holds no map</translation>
    </message>
    <message>
        <source>Nie można otworzyć mapy &apos;%1&apos;: %2</source>
        <translation>Could not open the map &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Otwórz mapę</source>
        <translation>Open map</translation>
    </message>
    <message>
        <source>Poziom %1</source>
        <translation>Level %1</translation>
    </message>
    <message>
        <source>Wybierz poziom</source>
        <translation>Choose a level</translation>
    </message>
    <message>
        <source>Plik zawiera kilka poziomów (jeden na każdy zapis). Który otworzyć?</source>
        <translation>The file holds several levels (one per save). Which one to open?</translation>
    </message>
    <message>
        <source>Nie udało się zachować poprzedniej mapy jako &apos;map.RBM.bak&apos;: %1. Pierwszy zapis zastąpi plik &apos;map.RBM&apos;.</source>
        <translation>The previous map could not be kept as &apos;map.RBM.bak&apos;: %1. The first save will replace the file &apos;map.RBM&apos;.</translation>
    </message>
</context>
<context>
    <name>PreviewPanel</name>
    <message>
        <source>Błąd: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Uwaga: %1</source>
        <translation>Warning: %1</translation>
    </message>
    <message>
        <source>Lustra: &apos;/&apos; %1 z %2, &apos;\&apos; %3 z %4</source>
        <translation>Mirrors: &apos;/&apos; %1 of %2, &apos;\&apos; %3 of %4</translation>
    </message>
    <message>
        <source>Lustra: &apos;/&apos; %1, &apos;\&apos; %2 (bez limitu)</source>
        <translation>Mirrors: &apos;/&apos; %1, &apos;\&apos; %2 (no limit)</translation>
    </message>
    <message>
        <source>Rozwiązane!</source>
        <translation>Solved!</translation>
    </message>
    <message>
        <source>Szukam rozwiązań...</source>
        <translation>Looking for solutions...</translation>
    </message>
</context>
</TS>
