// The record of small.epr as the scene builds it, before the engine converts it for the host.
({
    "signature": "KALVOR_V1",
    "title": "Винтажные радиаторы",
    "number": 12,
    "date": new Date(2014, 6, 15),
    "datestr": "15.07.2014",
    "name": "Ирина Соколова",
    "phone": "+7 495 123-45-67",
    "email": "sokolova@example.ru",
    "currency": "руб.",
    "total": "1 722.4",
    "spec": [
        { "id": 0, "idstr": 1, "articul": "Orlanda 650/500-10 1/2 C1", "amount": 2,
          "price": "718.7", "caption": "Orlanda 650/500, 10 секций", "isAddons": false,
          "modelType": 0, "sectionCount": "10", "colorType": 0, "connectionType": 0,
          "stdColor": 0, "ralColor": 204, "patina": false,
          "tempIn": 90, "tempOut": 70, "tempAir": 20, "summ": "1 437.4" },
        { "id": 1, "idstr": 2, "articul": "0320-1057S000", "amount": 3, "price": "95.0",
          "caption": "Комплект 3/4\" прямой\nЦвет: темная бронза, размер: 1/2\u201d",
          "isAddons": true, "summ": "285.0" }
    ]
})
